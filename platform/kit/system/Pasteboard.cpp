/*
 * Keeps one optional string behind a mutex; readers get a copy, so nothing shared leaves the lock.
 */
#include "kit/system/Pasteboard.h"

#include "kit/core/Singleton.h"

namespace kit {

Pasteboard& Pasteboard::general() {
  return *Singleton<Pasteboard>::get();
}

std::optional<std::string> Pasteboard::string() const {
  std::lock_guard lock(mu_);
  return string_;
}

void Pasteboard::setString(const std::string& s) {
  std::lock_guard lock(mu_);
  string_ = s;
}

}  // namespace kit
