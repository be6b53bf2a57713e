#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "kit/core/RunLoop.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "support/PlatformReset.h"
#include "support/TestEnvironment.h"

#if defined(__SANITIZE_THREAD__)
#define LACQUER_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LACQUER_TEST_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LACQUER_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LACQUER_TEST_ASAN 1
#endif
#endif
#ifdef LACQUER_TEST_TSAN
#include <opencv2/core/utility.hpp>

// ThreadSanitizer's options for every run of a test program, by ctest or by hand (TSAN_OPTIONS in the
// environment still adds to them): tools/tsan.supp names the system libraries' false reports.
extern "C" __attribute__((no_sanitize("thread"))) const char* __tsan_default_options() {
  return "second_deadlock_stack=1:suppressions=" LACQUER_SOURCE_DIR "/tools/tsan.supp";
}
#endif

namespace lqtest {
namespace {

struct CaseState {
  std::shared_ptr<kit::ManualClock> clock;
  std::string root;
};
CaseState& current() {
  static CaseState s;
  return s;
}

class PerCase : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    auto& s = current();
    // A sandbox in memory where there is one: its files are thrown away, so the stores' fsync
    // need not wait for a disk.
    static const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/lacquer-test-XXXXXX";
    const char* made = ::mkdtemp(tmpl.data());
    s.root = made ? made : "/tmp/lacquer-test";
    kit::Sandbox::setHomeForTests(s.root);
    s.clock = std::make_shared<kit::ManualClock>();
    kit::Clock::set(s.clock);
    resetPlatform();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    auto& s = current();
    resetPlatform();
    kit::Clock::set(nullptr);
    s.clock.reset();
    if (!s.root.empty()) kit::fs::remove(s.root);
    s.root.clear();
  }
};

}  // namespace

kit::ManualClock& clock() {
  return *current().clock;
}
const std::string& sandboxRoot() {
  return current().root;
}

double waitScale() {
  static const double scale = [] {
    if (const char* given = std::getenv("LACQUER_TEST_WAIT_SCALE")) {
      char* end = nullptr;
      const double v = std::strtod(given, &end);
      if (end != given && v >= 1) return v;
    }
#if defined(LACQUER_TEST_TSAN)
    return 10.0;
#elif defined(LACQUER_TEST_ASAN)
    return 3.0;
#else
    return 1.0;
#endif
  }();
  return scale;
}

bool runUntil(const std::function<bool()>& pred, double seconds) {
  return kit::RunLoop::main().runUntil(pred, seconds >= 1 ? seconds * waitScale() : seconds);
}

std::string fixturePath(const std::string& relative) {
  return kit::fs::join(std::string(LACQUER_SOURCE_DIR) + "/tests/fixtures", relative);
}

}  // namespace lqtest

int main(int argc, char** argv) {
#ifdef LACQUER_TEST_TSAN
  // OpenCV's parallel loops run on TBB workers that ThreadSanitizer cannot see into: their frees and
  // stack reuse show as races on the main thread and hide real ones. One thread keeps the reports true.
  cv::setNumThreads(0);
#endif
  (void)kit::RunLoop::main();  // this thread is the main thread
  kit::Bundle::setResourcePathForTests(std::string(LACQUER_SOURCE_DIR) + "/resources");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new lqtest::PerCase);
  return RUN_ALL_TESTS();
}
