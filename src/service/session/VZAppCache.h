#pragma once

#include <functional>
#include <memory>

// Measures and empties the application's caches folder (Library/Caches).
class VZAppCache {
 public:
  static std::shared_ptr<VZAppCache> defaultAppCache();
  // The size of everything below the caches folder, in megabytes (1,048,576 bytes).
  double appCache() const;
  // Removes everything below the caches folder (the folder stays), then calls back at once
  // with true when something was removed.
  void clearAppCache(const std::function<void(bool)>& completion) const;
  // Measures the caches; nothing is removed.
  void cacluateAppCacheIfNeedClear() const;
};
