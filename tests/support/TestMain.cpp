#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "kit/Bundle.h"
#include "kit/Device.h"
#include "kit/FileSystem.h"
#include "kit/Keychain.h"
#include "kit/Locale.h"
#include "kit/Notification.h"
#include "kit/Queue.h"
#include "kit/Reachability.h"
#include "kit/RunLoop.h"
#include "kit/Sandbox.h"
#include "kit/Settings.h"
#include "kit/Singleton.h"
#include "kit/UserDefaults.h"
#include "support/TestEnvironment.h"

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

void resetPlatform() {
  kit::Queue::drainAll(10);
  kit::RunLoop::main().resetForTests();
  kit::resetSingletonsForTests();
  kit::NotificationCenter::defaultCenter().resetForTests();
  kit::Reachability::shared().resetForTests();
  kit::Device::current().resetForTests();
  kit::Screen::main().resetForTests();
  kit::TimeZone::set("Asia/Shanghai");
  kit::Locale::set("zh_CN");
  kit::UserDefaults::standard().reloadForTests();
  kit::Keychain::shared().reloadForTests();
  kit::Settings::shared().reload();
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

kit::ManualClock& clock() { return *current().clock; }
const std::string& sandboxRoot() { return current().root; }

bool runUntil(const std::function<bool()>& pred, double seconds) {
  return kit::RunLoop::main().runUntil(pred, seconds);
}

std::string fixturePath(const std::string& relative) {
  return kit::fs::join(std::string(LACQUER_SOURCE_DIR) + "/tests/fixtures", relative);
}

}  // namespace lqtest

int main(int argc, char** argv) {
  (void)kit::RunLoop::main();  // this thread is the main thread
  kit::Bundle::setResourcePathForTests(std::string(LACQUER_SOURCE_DIR) + "/resources");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new lqtest::PerCase);
  return RUN_ALL_TESTS();
}
