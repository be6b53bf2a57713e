/*
 * Gives a fuzz target a closed world to run in and the means to see what an input did to it. One
 * State per process holds the sandbox path and the manual clock: setUp() fills it before the first
 * input, and reset() keeps the path but empties the folder and replaces the clock. A target takes
 * a snapshot before and after the code it tries, and requireUnchanged() turns a difference outside
 * the permitted folders into fail(), which aborts. Input cuts the raw bytes front to back, so the
 * order of a target's reads is its input format.
 */
#include "support/FuzzEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "kit/core/Clock.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "support/PlatformReset.h"

namespace lqfuzz {
namespace {

struct State {
  bool ready = false;
  std::string root;
  std::shared_ptr<kit::ManualClock> clock;
};
State& state() {
  static State s;
  return s;
}

// FNV-1a over the bytes: enough to tell a changed file from an unchanged one.
std::string digest(const std::string& path) {
  auto bytes = kit::fs::readFile(path);
  if (!bytes) return "unreadable";
  // The size goes in front of the hash, so files of different length never compare equal. An empty
  // file gives "0:1469598103934665603", which stays distinct from an unreadable one.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : *bytes) h = (h ^ c) * 1099511628211ull;
  return std::to_string(bytes->size()) + ":" + std::to_string(h);
}

// Only the contents go; the folder itself stays, because its path remains the sandbox home for the
// whole process.
void emptyFolder(const std::string& root) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
}

}  // namespace

void setUp() {
  auto& s = state();
  if (s.ready) return;
  s.ready = true;
  // Whatever address an input names, a request goes to a closed port on this machine, and
  // nowhere else.
  for (const char* name : {"ALL_PROXY", "all_proxy", "http_proxy", "https_proxy", "HTTPS_PROXY"}) {
    ::setenv(name, "http://127.0.0.1:9", 1);
  }
  ::unsetenv("NO_PROXY");
  ::unsetenv("no_proxy");
  (void)kit::RunLoop::main();  // this thread is the main thread
  kit::Bundle::setResourcePathForTests(std::string(LACQUER_SOURCE_DIR) + "/resources");
  static const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string tmpl = std::string(base) + "/lacquer-fuzz-XXXXXX";
  // mkdtemp writes the final name over the X's in tmpl's own buffer, so the root must be copied
  // out before tmpl goes out of scope.
  const char* made = ::mkdtemp(tmpl.data());
  if (!made) fail("cannot create the sandbox");
  s.root = made;
  // State was constructed before this handler is registered, and exit work runs in reverse order,
  // so the root string still exists when the folder is removed.
  std::atexit([] { kit::fs::remove(state().root); });
  kit::Sandbox::setHomeForTests(s.root);
  s.clock = std::make_shared<kit::ManualClock>();
  kit::Clock::set(s.clock);
  lqtest::resetPlatform();
}

void reset() {
  auto& s = state();
  lqtest::resetPlatform();
  emptyFolder(s.root);
  kit::Sandbox::setHomeForTests(s.root);
  // References obtained from clock() before this point must not be kept: the state gives up its
  // share of the old clock here.
  s.clock = std::make_shared<kit::ManualClock>();
  kit::Clock::set(s.clock);
  lqtest::resetPlatform();
}

const std::string& sandboxRoot() {
  return state().root;
}

kit::ManualClock& clock() {
  return *state().clock;
}

void fail(const std::string& message) {
  std::fprintf(stderr, "FUZZ FINDING: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

Snapshot snapshot(const std::string& root) {
  Snapshot out;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::none, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const auto& p = it->path();
    std::string rel = std::filesystem::relative(p, root, ec).generic_string();
    // Links are tested first because is_directory() follows them: a link to a folder would
    // otherwise be recorded as a folder, and a change of its target would go unnoticed.
    if (it->is_symlink(ec)) {
      out[rel] = "link:" + std::filesystem::read_symlink(p, ec).generic_string();
    } else if (it->is_directory(ec)) {
      out[rel] = "folder";
    } else {
      out[rel] = digest(p.string());
    }
  }
  return out;
}

std::vector<std::string> changedPaths(const Snapshot& before, const Snapshot& after,
                                      const std::vector<std::string>& inside) {
  auto outside = [&](const std::string& path) {
    // The added slash keeps siblings apart: with "a/b" permitted, "a/b/c" is inside but "a/bc" is
    // not. With an empty list every path counts as outside.
    return std::none_of(inside.begin(), inside.end(),
                        [&](const std::string& folder) { return path == folder || path.rfind(folder + "/", 0) == 0; });
  };
  // A folder made on the way to one of them.
  auto onTheWay = [&](const std::string& path, const std::string& what) {
    // With "a/b" permitted, a new folder "a" is excused, since "a/b" cannot exist without it; a
    // file named "a" is still reported.
    return what == "folder" && std::any_of(inside.begin(), inside.end(),
                                           [&](const std::string& folder) { return folder.rfind(path + "/", 0) == 0; });
  };
  std::vector<std::string> changed;
  for (const auto& [path, what] : after) {
    auto it = before.find(path);
    if ((it == before.end() || it->second != what) && outside(path) && !onTheWay(path, what)) changed.push_back(path);
  }
  // The first loop finds what was created or altered, this one what was removed, so no path is
  // listed twice. Removing a parent of a permitted folder is reported.
  for (const auto& [path, what] : before) {
    if (!after.count(path) && outside(path)) changed.push_back(path);
  }
  return changed;
}

void requireUnchanged(const Snapshot& before, const Snapshot& after, const std::vector<std::string>& inside,
                      const char* what) {
  auto changed = changedPaths(before, after, inside);
  if (changed.empty()) return;
  std::string message = what;
  for (const auto& path : changed) message += "\n  changed: " + path;
  fail(message);
}

// Past the end it yields 0 instead of failing, so the shortest input still decodes to a definite
// case.
uint8_t Input::byte() {
  if (size_ == 0) return 0;
  uint8_t b = static_cast<uint8_t>(*data_);
  ++data_, --size_;
  return b;
}

std::string Input::text(size_t limit) {
  size_t n = byte();
  n = (n << 8) | byte();
  // Length bytes 0x01 0x02 ask for 258; with a limit of 64 and 100 bytes left, 64 are taken. The
  // other 36 stay for the next read.
  n = std::min({n, limit, size_});
  std::string out(data_, n);
  data_ += n, size_ -= n;
  return out;
}

std::string Input::rest() {
  std::string out(data_, size_);
  data_ += size_, size_ = 0;
  return out;
}

}  // namespace lqfuzz

// Every target sets up the same way; targets that need more do it at their first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lqfuzz::setUp();
  return 0;
}
