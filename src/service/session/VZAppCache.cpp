/*
 * Sums or deletes the entries of the sandbox's caches folder, listing it afresh on each call, so
 * no size is remembered between calls.
 */
#include "service/session/VZAppCache.h"

#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"

std::shared_ptr<VZAppCache> VZAppCache::defaultAppCache() {
  return kit::Singleton<VZAppCache>::get();
}

double VZAppCache::appCache() const {
  const std::string caches = kit::Sandbox::caches();
  uint64_t total = 0;
  for (const auto& name : kit::fs::list(caches)) total += kit::fs::recursiveSize(kit::fs::join(caches, name));
  // For example, 3,145,728 bytes give 3.0.
  return static_cast<double>(total) / 1024.0 / 1024.0;
}

void VZAppCache::clearAppCache(const std::function<void(bool)>& completion) const {
  const std::string caches = kit::Sandbox::caches();
  bool removed = false;
  for (const auto& name : kit::fs::list(caches)) {
    const std::string path = kit::fs::join(caches, name);
    // One successful removal is enough for true, even when other entries fail; an empty folder
    // reports false.
    if (kit::fs::exists(path) && kit::fs::remove(path)) removed = true;
  }
  if (completion) completion(removed);
}

void VZAppCache::cacluateAppCacheIfNeedClear() const {
  (void)appCache();
}
