/*
 * Holds the one installed loader, null until one is set, behind a lock.
 */
#include "kit/web/WebLoader.h"

#include <mutex>

namespace kit {
namespace {
std::mutex gLock;
std::shared_ptr<WebLoader>& installed() {
  static std::shared_ptr<WebLoader> loader;
  return loader;
}
}  // namespace

std::shared_ptr<WebLoader> WebLoader::shared() {
  std::lock_guard lock(gLock);
  // Copied under the lock; the caller's share keeps a replaced loader alive.
  return installed();
}

void WebLoader::setShared(std::shared_ptr<WebLoader> loader) {
  std::lock_guard lock(gLock);
  installed() = std::move(loader);
}

}  // namespace kit
