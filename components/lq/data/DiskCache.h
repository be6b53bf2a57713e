#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace lq {

// A key-value cache on disk with a lifetime per entry. Values are JSON; each entry is a file of
// its own (written atomically) in the cache's folder, so it survives a restart. An expired entry
// reads as missing; a corrupt entry reads as missing and is removed. Thread-safe.
class DiskCache {
 public:
  static constexpr double kDefaultLifetime = 604800;  // seven days

  // The process-wide cache: Library/Caches/lq.diskcache.
  static std::shared_ptr<DiskCache> globalCache();

  explicit DiskCache(std::string folder, double defaultLifetime = kDefaultLifetime);

  void setObject(const nlohmann::json& value, const std::string& key);
  void setObject(const nlohmann::json& value, const std::string& key, double lifetimeSeconds);
  std::optional<nlohmann::json> objectForKey(const std::string& key);
  bool hasObjectForKey(const std::string& key);
  void removeObjectForKey(const std::string& key);
  void removeAllObjects();

  const std::string& folder() const { return folder_; }
  double defaultLifetime() const { return defaultLifetime_; }
  // The file that holds a key's entry.
  std::string pathForKey(const std::string& key) const;

 private:
  std::string folder_;
  double defaultLifetime_;
  std::mutex mu_;
};

}  // namespace lq
