/*
 * Keeps JSON values in files, one per key, each wrapped with its key and its expiry time. The file
 * name is a digest of the key, so storing, reading and removing find the same file without an
 * index. Reading also cleans up: an expired or malformed entry is deleted when it is met, and
 * there is no sweep in the background. One mutex guards the file operations.
 */
#include "lq/data/DiskCache.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "kit/core/Clock.h"
#include "kit/core/Json.h"
#include "kit/core/Log.h"
#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"

namespace lq {

namespace {

// Gives 32 lowercase hex digits, two for each of MD5's 16 bytes, high half first: the byte 0xAF
// becomes "af". Keys with slashes or of great length thus still make valid file names.
std::string hexDigest(const std::string& text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < len; ++i) {
    out += kHex[md[i] >> 4];
    out += kHex[md[i] & 15];
  }
  return out;
}

}  // namespace

std::shared_ptr<DiskCache> DiskCache::globalCache() {
  return kit::Singleton<DiskCache>::get(
      [] { return std::make_shared<DiskCache>(kit::fs::join(kit::Sandbox::caches(), "lq.diskcache")); });
}

DiskCache::DiskCache(std::string folder, double defaultLifetime)
    : folder_(std::move(folder)), defaultLifetime_(defaultLifetime) {}

// Takes no lock, which lets the methods below call it while they hold mu_.
std::string DiskCache::pathForKey(const std::string& key) const {
  return kit::fs::join(folder_, hexDigest(key));
}

void DiskCache::setObject(const nlohmann::json& value, const std::string& key) {
  // Must not lock here: the overload it calls takes mu_, which is not recursive.
  setObject(value, key, defaultLifetime_);
}

void DiskCache::setObject(const nlohmann::json& value, const std::string& key, double lifetimeSeconds) {
  // The expiry is a point in time, not a duration: stored at 1000 with a lifetime of 60, the entry
  // holds 1060. The key is stored too, so a read can tell whether the file is really its own.
  nlohmann::json entry = {{"key", key}, {"expires", kit::Clock::current().date() + lifetimeSeconds}, {"value", value}};
  std::lock_guard lock(mu_);
  // The replace handler turns invalid UTF-8 into the replacement character, where dump would
  // otherwise throw.
  if (!kit::fs::writeFileAtomic(pathForKey(key),
                                entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
    kit::logWarning("disk cache: cannot write an entry");
  }
}

std::optional<nlohmann::json> DiskCache::objectForKey(const std::string& key) {
  std::lock_guard lock(mu_);
  const std::string path = pathForKey(key);
  auto data = kit::fs::readFile(path);
  if (!data) return std::nullopt;
  // The stored value sits one level below the entry.
  auto entry = kit::parseJsonLimited(*data, kit::limits::kJsonDepth + 1);
  // On an object that is not const, operator[] adds a missing member as null, so an absent
  // "expires" or "key" fails its type check here instead of causing an error.
  if (entry.is_discarded() || !entry.is_object() || !entry.contains("value") || !entry["expires"].is_number() ||
      !entry["key"].is_string() || entry["key"].get<std::string>() != key) {
    kit::fs::remove(path);  // corrupt (or a stranger's file): forget it
    return std::nullopt;
  }
  // An entry is still good at the exact moment of its expiry and gone after it.
  if (entry["expires"].get<double>() < kit::Clock::current().date()) {
    kit::fs::remove(path);
    return std::nullopt;
  }
  return std::move(entry["value"]);
}

bool DiskCache::hasObjectForKey(const std::string& key) {
  // Does a full read, so it may delete an expired entry. A stored JSON null counts as present.
  return objectForKey(key).has_value();
}

void DiskCache::removeObjectForKey(const std::string& key) {
  std::lock_guard lock(mu_);
  kit::fs::remove(pathForKey(key));
}

void DiskCache::removeAllObjects() {
  std::lock_guard lock(mu_);
  for (const auto& name : kit::fs::list(folder_)) kit::fs::remove(kit::fs::join(folder_, name));
}

}  // namespace lq
