// What the application stored on disk, damaged or foreign: the disk cache's entries, the user
// defaults file and the keychain file (raw, and sealed with the real key so that the items behind
// the cipher are reached) with the session loaded from them, and archives read into every
// archivable class. A damaged store reads as missing; nothing else in the sandbox changes.
#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "kit/stores/Archiver.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Keychain.h"
#include "kit/stores/UserDefaults.h"
#include "lq/data/DiskCache.h"
#include "service/session/GlobalDataModel.h"
#include "support/FuzzEnvironment.h"
#include "support/Models.h"

namespace {

using lqfuzz::require;

const std::string kKey(32, 'k');

std::string relative(const std::string& path) {
  return path.substr(lqfuzz::sandboxRoot().size() + 1);
}

// The keychain's item file as the keychain writes it: magic, IV, AES-256-GCM body, tag.
std::string sealed(const std::string& plain) {
  const std::string iv(12, 'v');
  std::string body(plain.size() + 16, '\0');
  std::string tag(16, '\0');
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int len = 0, total = 0;
  EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(kKey.data()),
                     reinterpret_cast<const unsigned char*>(iv.data()));
  EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(body.data()), &len,
                    reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
  total = len;
  EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(body.data()) + total, &len);
  total += len;
  body.resize(static_cast<size_t>(total));
  EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, tag.data());
  return "LQKC1" + iv + body + tag;
}

// The session as the application loads it at start-up, and everything it exposes read once.
void loadSession() {
  kit::UserDefaults::standard().reloadForTests();
  kit::Keychain::shared().reloadForTests();
  auto session = GlobalDataModel::sharedInstance();
  (void)session->isLogin();
  (void)session->userSession();
  (void)session->user_sex();
  (void)session->last_storeDic();
  session->archive();
  kit::UserDefaults::standard().synchronize();
}

void diskCacheEntry(const std::string& key, const std::string& bytes) {
  auto cache = lq::DiskCache::globalCache();
  const std::string path = cache->pathForKey(key);
  kit::fs::createDirectory(kit::fs::deletingLastPathComponent(path));
  kit::fs::writeFileAtomic(path, bytes);
  auto before = lqfuzz::snapshot(lqfuzz::sandboxRoot());
  auto value = cache->objectForKey(key);
  auto after = lqfuzz::snapshot(lqfuzz::sandboxRoot());
  lqfuzz::requireUnchanged(before, after, {relative(path)}, "reading a cache entry changed another file");
  // A missing answer leaves no entry behind; a good one stays as it was.
  require(value.has_value() == kit::fs::exists(path), "a damaged cache entry was kept, or a good one lost");
  if (value) require(after == before, "reading a good cache entry changed it");
}

void storesAndSession(int kind, const std::string& bytes) {
  const auto& keychain = kit::Keychain::shared();
  kit::fs::createDirectory(kit::fs::deletingLastPathComponent(keychain.keyPath()));
  kit::fs::writeFileAtomic(keychain.keyPath(), kKey, 0600);
  if (kind == 1) {
    const std::string path = kit::UserDefaults::standard().filePath();
    kit::fs::createDirectory(kit::fs::deletingLastPathComponent(path));
    kit::fs::writeFileAtomic(path, bytes);
  } else {
    kit::fs::writeFileAtomic(keychain.filePath(), kind == 2 ? bytes : sealed(bytes), 0600);
  }
  auto before = lqfuzz::snapshot(lqfuzz::sandboxRoot());
  loadSession();
  auto after = lqfuzz::snapshot(lqfuzz::sandboxRoot());
  const std::string preferences =
      relative(kit::fs::deletingLastPathComponent(kit::UserDefaults::standard().filePath()));
  const std::string keychainFolder = relative(kit::fs::deletingLastPathComponent(keychain.filePath()));
  lqfuzz::requireUnchanged(before, after, {preferences, keychainFolder},
                           "loading the session changed files outside its stores");
}

// An archive read into every archivable class; what one reads, it writes and reads back alike.
void archives(const std::string& bytes) {
  (void)kit::Archiver::unarchive(bytes);
  lqfuzz::forEachModel<lqfuzz::ArchivedModels>([&]<class M>() {
    M object;
    if (!kit::Archiver::unarchiveInto(bytes, object)) return;
    nlohmann::json first;
    object.encodeWithCoder(first);
    std::string archive = kit::Archiver::archivedData(object);
    if (archive.empty()) return;  // a text that is not UTF-8 cannot be archived (reported)
    M again;
    require(kit::Archiver::unarchiveInto(archive, again), "an archive written by a class does not read back");
    nlohmann::json second;
    again.encodeWithCoder(second);
    require(first == second, "an archived object changed over writing and reading");
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lqfuzz::reset();
  lqfuzz::Input in(data, size);
  const int kind = in.byte() % 5;
  if (kind == 0) {
    std::string key = in.text(64);
    diskCacheEntry(key, in.rest());
  } else if (kind <= 3) {
    storesAndSession(kind, in.rest());
  } else {
    archives(in.rest());
  }
  return 0;
}
