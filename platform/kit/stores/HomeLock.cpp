/*
 * Ties an exclusive flock on a file in the home folder to an object's lifetime: acquire makes the
 * folder, opens the file, takes the lock without waiting and hands the descriptor to the object,
 * whose destructor closes it and so lets the lock go.
 */
#include "kit/stores/HomeLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kit/stores/FileSystem.h"

namespace kit {

std::unique_ptr<HomeLock> HomeLock::acquire(const std::string& home, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<HomeLock> {
    if (error) *error = why;
    return nullptr;
  };
  if (!fs::createDirectory(home)) return fail("the folder " + home + " cannot be made");
  const std::string path = fs::join(home, ".lock");
  // Without O_CLOEXEC a program started from this process would inherit the descriptor and keep
  // the lock held after this object is gone.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return fail("the lock file " + path + " cannot be opened: " + std::strerror(errno));
  int rc = 0;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved first, since close may change errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return fail("the folder " + home + " is in use by another copy of the application");
    return fail("the lock file " + path + " cannot be locked: " + std::strerror(why));
  }
  return std::unique_ptr<HomeLock>(new HomeLock(fd));
}

HomeLock::~HomeLock() {
  ::close(fd_);
}

}  // namespace kit
