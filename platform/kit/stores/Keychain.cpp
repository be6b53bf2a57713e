/*
 * Keeps the items as one JSON object in memory and rewrites the whole of it, encrypted, after a
 * change. The methods that touch items take one mutex and reach them through loaded(), which reads
 * and decrypts the file on first use or when the sandbox home has changed. A change then goes to
 * persist(), which gets the key from loadKey() and replaces the file. Only persist() lets a key be
 * made; reading leaves the key file as it is.
 */
#include "kit/stores/Keychain.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "kit/core/Clock.h"
#include "kit/core/Json.h"
#include "kit/core/Log.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/text/Text.h"

namespace kit {
namespace {
// Layout of the items file: 5 bytes of magic, 12 of IV, the ciphertext, then 16 of tag. Anything
// under 33 bytes therefore cannot be such a file, and loaded() checks this before it cuts the
// parts out.
constexpr char kMagic[] = "LQKC1";
constexpr size_t kMagicLen = 5, kIvLen = 12, kTagLen = 16, kKeyLen = 32;

// The mutex guards the other fields; the helpers below that take or return a State expect the
// caller to hold it.
struct State {
  std::mutex mu;
  bool loaded = false;
  std::string home;
  nlohmann::json items = nlohmann::json::object();  // service -> account -> base64 data
};
State& state() {
  static State s;
  return s;
}

std::string folder() {
  return fs::join(Sandbox::home(), "Keychain");
}
std::string itemsPath() {
  return fs::join(folder(), "items.bin");
}
std::string keyFile() {
  return fs::join(folder(), "key");
}

// EVP_EncodeBlock writes 4 characters for every 3 bytes begun, and a closing NUL. For 5 bytes that
// is 4 * ((5 + 2) / 3) = 8 characters, so the buffer gets 9 bytes and is cut back to 8.
std::string b64(const std::string& in) {
  std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::string> unb64(const std::string& in) {
  if (in.size() % 4) return std::nullopt;
  std::string out(3 * in.size() / 4 + 1, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts the padding as decoded zero bytes: "aGk=" gives n = 3, and taking off
  // one for the '=' leaves the two bytes "hi".
  size_t pad = 0;
  if (!in.empty() && in.back() == '=') ++pad;
  if (in.size() > 1 && in[in.size() - 2] == '=') ++pad;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

// Moves an unusable file aside (kept, as the defaults keep a corrupt file).
bool setAside(const std::string& path, const char* what) {
  std::string kept = path + ".damaged-" + std::to_string(static_cast<int64_t>(RealClock().date()));
  if (!fs::move(path, kept)) return false;
  logWarning(std::string("keychain ") + what + " kept as " + kept + "; a new one is made");
  return true;
}
bool setKeyAside() {
  return setAside(keyFile(), "key file");
}

// Answers the stored key only when it has exactly 32 bytes. With create false a missing or damaged
// key gives nothing; with create true a damaged one is moved aside and a random key takes its
// place. The new key is returned only once it is on disk, so that no items are encrypted under a
// key that was never stored.
std::optional<std::string> loadKey(bool create) {
  auto k = fs::readFile(keyFile());
  if (k && k->size() == kKeyLen) return k;
  // Bytes of the wrong length and a file that cannot be read both count as damage; with nothing at
  // the path this is a first use, and there is nothing to move aside.
  if (k || fs::exists(keyFile())) {
    logWarning("keychain key file is damaged or cannot be read");
    // The items sealed with it read as empty either way; a new key lets the keychain work again.
    if (!create || !setKeyAside()) return std::nullopt;
  }
  if (!create) return std::nullopt;
  std::string key(kKeyLen, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyLen) != 1) return std::nullopt;
  if (!fs::writeFileAtomic(keyFile(), key, 0600)) return std::nullopt;
  return key;
}

// Runs AES-256-GCM in either direction: encrypting fills in the tag, decrypting reads it. The key
// must have 32 bytes and the IV 12, which is GCM's default length and so needs no setting here.
std::optional<std::string> crypt(bool encrypt, const std::string& key, const std::string& iv, const std::string& in,
                                 std::string& tag) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  auto* k = reinterpret_cast<const unsigned char*>(key.data());
  auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;
  std::string out(in.size() + 16, '\0');
  int len = 0, total = 0;
  if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                       reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1)
    return std::nullopt;
  total = len;
  // The expected tag has to be in place before the final step, which compares it and fails for a
  // wrong key or altered bytes; the decrypted text is returned only after that.
  if (!encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) != 1) return std::nullopt;
  if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) != 1)
    return std::nullopt;
  total += len;
  if (encrypt) {
    tag.assign(kTagLen, '\0');
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, tag.data()) != 1) return std::nullopt;
  }
  out.resize(static_cast<size_t>(total));
  return out;
}

State& loaded() {
  auto& s = state();
  std::string home = Sandbox::home();
  if (s.loaded && s.home == home) return s;
  // Set before the read, so a file that fails is not read and reported again at every call; a
  // changed home or reloadForTests() brings the next read.
  s.loaded = true;
  s.home = home;
  s.items = nlohmann::json::object();
  auto file = fs::readFile(itemsPath());
  if (!file) return s;
  auto key = loadKey(false);
  bool ok = false;
  if (key && file->size() >= kMagicLen + kIvLen + kTagLen && file->compare(0, kMagicLen, kMagic) == 0) {
    std::string iv = file->substr(kMagicLen, kIvLen);
    std::string tag = file->substr(file->size() - kTagLen);
    // The body is what remains between the IV and the tag: a file of 40 bytes has 40 - 33 = 7 of
    // them, starting at offset 17.
    std::string body = file->substr(kMagicLen + kIvLen, file->size() - kMagicLen - kIvLen - kTagLen);
    if (auto plain = crypt(false, *key, iv, body, tag)) {
      auto j = parseJsonLimited(*plain);
      if (j.is_object()) {
        s.items = std::move(j);
        ok = true;
      }
    }
  }
  if (!ok) logWarning("keychain file could not be read; starting with no items");
  return s;
}

bool persist(State& s) {
  auto key = loadKey(true);
  if (!key) {
    logWarning("keychain key could not be created");
    return false;
  }
  // A fresh IV for each write: GCM loses its protection when the same key and IV encrypt two
  // different texts.
  std::string iv(kIvLen, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvLen) != 1) return false;
  std::string tag;
  auto plain = jsonText(s.items);
  if (!plain) return false;
  auto body = crypt(true, *key, iv, *plain, tag);
  if (!body) return false;
  const std::string bytes = std::string(kMagic, kMagicLen) + iv + *body + tag;
  if (fs::writeFileAtomic(itemsPath(), bytes, 0600)) return true;
  // Something that is no file (a folder) holds the items' place: set aside, as a damaged key is.
  if (!fs::isDirectory(itemsPath())) return false;
  logWarning("keychain items file cannot be written: something that is no file is in its place");
  return setAside(itemsPath(), "items file") && fs::writeFileAtomic(itemsPath(), bytes, 0600);
}
}  // namespace

Keychain& Keychain::shared() {
  static Keychain k;
  return k;
}

bool Keychain::set(const std::string& service, const std::string& account, const std::optional<std::string>& data) {
  // Handed over before the lock is taken, because remove() locks the same mutex and that one is
  // not recursive.
  if (!data) return remove(service, account);
  // The item file is JSON: names that are not UTF-8 cannot be written into it.
  if (!text::isValidUtf8(service) || !text::isValidUtf8(account)) {
    logWarning("keychain: an item name is not UTF-8 text; the item is not stored");
    return false;
  }
  std::lock_guard lock(state().mu);
  auto& s = loaded();
  s.items[service][account] = b64(*data);
  return persist(s);
}

std::optional<std::string> Keychain::get(const std::string& service, const std::string& account) const {
  std::lock_guard lock(state().mu);
  auto& s = loaded();
  auto svc = s.items.find(service);
  // The decrypted JSON is only known to be an object at the top, so the shape of each level is
  // checked before use.
  if (svc == s.items.end() || !svc->is_object()) return std::nullopt;
  auto acc = svc->find(account);
  if (acc == svc->end() || !acc->is_string()) return std::nullopt;
  return unb64(acc->get<std::string>());
}

bool Keychain::remove(const std::string& service, const std::string& account) {
  std::lock_guard lock(state().mu);
  auto& s = loaded();
  auto svc = s.items.find(service);
  // An item that is not there counts as removed, and the file is not rewritten for it.
  if (svc == s.items.end() || !svc->is_object() || !svc->contains(account)) return true;
  svc->erase(account);
  // A service left without accounts is dropped, so no empty objects gather in the file.
  if (svc->empty()) s.items.erase(svc);
  return persist(s);
}

std::vector<std::string> Keychain::accounts(const std::string& service) const {
  std::lock_guard lock(state().mu);
  auto& s = loaded();
  std::vector<std::string> out;
  if (auto svc = s.items.find(service); svc != s.items.end() && svc->is_object())
    for (auto& [k, v] : svc->items()) out.push_back(k);
  return out;
}

std::string Keychain::filePath() const {
  return itemsPath();
}
std::string Keychain::keyPath() const {
  return keyFile();
}

void Keychain::reloadForTests() {
  std::lock_guard lock(state().mu);
  state().loaded = false;
  state().items = nlohmann::json::object();
}

}  // namespace kit
