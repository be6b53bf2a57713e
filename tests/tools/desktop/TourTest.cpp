// The tour of the application's screens, run headless against the development service (fresh
// data, a free port), as `make run` runs it without a display.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AppSession.h"
#include "app/ScriptRunner.h"
#include "devservice/Server.h"
#include "kit/stores/FileSystem.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"

namespace {

class TourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lqtest::useSigningKey();
    devservice::Options o;
    o.dataDir = kit::fs::join(lqtest::sandboxRoot(), "devservice-data");
    o.log = [](const std::string&) {};
    ASSERT_TRUE(server.start(o)) << server.error();
    nlohmann::json env = nlohmann::json::object();
    for (const char* key : {"onLineApi", "onLineSecureApi", "architectApi"}) env[key] = server.baseUrl();
    env["onLineImageApi"] = server.baseUrl() + "image/getimage/";
    lqtest::useEnvironment(env);
    out = kit::fs::join(lqtest::sandboxRoot(), "tour");
    apphost::HostOptions options;
    options.camera = std::string(LACQUER_SOURCE_DIR) + "/resources/samples";
    options.outDir = out;
    session = std::make_unique<apphost::AppSession>(options);
    session->configureDevice();
    std::string error;
    ASSERT_TRUE(session->launch(&error)) << error;
  }
  void TearDown() override {
    session.reset();
    server.stop();
  }

  std::optional<std::vector<apphost::ScriptStep>> read(const std::string& text) {
    std::string error;
    auto steps = apphost::parseScript(text, &error);
    EXPECT_TRUE(steps) << error;
    return steps;
  }

  devservice::Server server;
  std::string out;
  std::unique_ptr<apphost::AppSession> session;
};

TEST_F(TourTest, TheTourGoesThroughTheScreensAndEveryExpectHolds) {
  auto text = kit::fs::readFile(std::string(LACQUER_SOURCE_DIR) + "/tools/app/tour.txt");
  ASSERT_TRUE(text);
  auto steps = read(*text);
  ASSERT_TRUE(steps);
  apphost::ScriptRunner runner(lqtest::clock(), out);
  ASSERT_TRUE(runner.run(*steps)) << runner.failure();
  size_t shots = 0;
  for (const auto& s : *steps) shots += s.verb == "screenshot";
  EXPECT_EQ(runner.written().size(), shots);
  for (const auto& path : runner.written()) EXPECT_TRUE(kit::fs::exists(path)) << path;
}

TEST_F(TourTest, AScriptNamingATitleNotOnScreenFailsAtItsLineWithItsPicture) {
  auto steps = read("wait 6\n# the member tab\ntap 337,642\ntap 不在屏幕上的标题\nscreenshot never\n");
  ASSERT_TRUE(steps);
  apphost::ScriptRunner runner(lqtest::clock(), out);
  EXPECT_FALSE(runner.run(*steps));
  EXPECT_EQ(runner.failure(), "line 4 (tap 不在屏幕上的标题): nothing on the screen shows \"不在屏幕上的标题\"");
  EXPECT_TRUE(kit::fs::exists(kit::fs::join(out, "failed-4.png")));
  EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "never.png")));
}

}  // namespace
