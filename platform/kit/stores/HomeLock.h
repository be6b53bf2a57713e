#pragma once

#include <memory>
#include <string>

namespace kit {

// The lock of a home folder: one copy of the application at a time keeps its stores there, so
// that two never write their own copies of the preferences and the keychain over each other.
// A lock on the file ".lock" in the folder (flock), held while the object lives and let go when
// the process ends, however it ends.
class HomeLock {
 public:
  // The folder's lock; nothing, with the reason, when another holder has it or it cannot be made.
  static std::unique_ptr<HomeLock> acquire(const std::string& home, std::string* error);
  ~HomeLock();
  HomeLock(const HomeLock&) = delete;
  HomeLock& operator=(const HomeLock&) = delete;

 private:
  explicit HomeLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace kit
