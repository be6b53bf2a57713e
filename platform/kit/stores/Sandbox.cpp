/*
 * Works out the application's folders and has each one created when it is asked for. The folders
 * below the root are built on home(), which reads the override under the mutex and else goes to
 * the environment, so a new root takes effect at the next call.
 */
#include "kit/stores/Sandbox.h"

#include <cstdlib>
#include <mutex>

#include "kit/stores/FileSystem.h"

namespace kit {
namespace {
std::mutex& mu() {
  static std::mutex m;
  return m;
}
std::string& override_() {
  static std::string s;
  return s;
}

// A variable set to an empty text counts as unset. With only HOME=/root the answer is
// /root/.local/share/lacquer.
std::string defaultHome() {
  if (const char* h = std::getenv("LACQUER_HOME"); h && *h) return h;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::join(x, "lacquer");
  const char* home = std::getenv("HOME");
  return fs::join(fs::join(home && *home ? home : "/tmp", ".local/share"), "lacquer");
}

std::string ensure(const std::string& path) {
  fs::createDirectory(path);
  return path;
}
}  // namespace

std::string Sandbox::home() {
  std::lock_guard lock(mu());
  return ensure(override_().empty() ? defaultHome() : override_());
}

std::string Sandbox::documents() {
  return ensure(fs::join(home(), "Documents"));
}
std::string Sandbox::library() {
  return ensure(fs::join(home(), "Library"));
}
std::string Sandbox::caches() {
  return ensure(fs::join(library(), "Caches"));
}
std::string Sandbox::tmp() {
  return ensure(fs::join(home(), "tmp"));
}

void Sandbox::setHomeForTests(const std::string& root) {
  std::lock_guard lock(mu());
  override_() = root;
}

}  // namespace kit
