#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {
class ManualClock;
}

// What every fuzz target shares: the process is set up once like a test process (a sandbox in a
// RAM folder, the manual clock, the resources), and reset between inputs, so that a finding
// reproduces from its input alone.
namespace lqfuzz {

// Once per process (idempotent): the main thread, the resources, a fresh sandbox, the clock.
void setUp();
// Between inputs: empties the sandbox and gives back fresh singletons and stores.
void reset();
const std::string& sandboxRoot();
kit::ManualClock& clock();

// A finding: prints the message and aborts, so that the fuzzer keeps the input.
[[noreturn]] void fail(const std::string& message);
inline void require(bool condition, const char* what) {
  if (!condition) fail(what);
}

// Every file and folder below a root, with a digest of each file's bytes: two snapshots differ
// exactly where something was created, removed or changed.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& root);
// The paths that differ between two snapshots, except those at or below the folders `inside`
// (relative to the root, "a/b").
std::vector<std::string> changedPaths(const Snapshot& before, const Snapshot& after,
                                      const std::vector<std::string>& inside = {});
// A finding, naming the paths, when anything changed outside the folders `inside`.
void requireUnchanged(const Snapshot& before, const Snapshot& after, const std::vector<std::string>& inside,
                      const char* what);

// Cuts the fuzzer's bytes into parts: a byte, a length-prefixed text, the rest.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(reinterpret_cast<const char*>(data)), size_(size) {}
  bool empty() const { return size_ == 0; }
  uint8_t byte();
  // A text of up to `limit` bytes; its length is the next two bytes.
  std::string text(size_t limit = 4096);
  // Everything not read yet.
  std::string rest();

 private:
  const char* data_;
  size_t size_;
};

}  // namespace lqfuzz

// The fuzzer's entry points (the replay main calls them too): the set-up, defined once here, and
// the input, which every target defines.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
