#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AppSession.h"
#include "app/ScriptRunner.h"
#include "devservice/Server.h"
#include "kit/core/Clock.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/Settings.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"

namespace desktoptest {

// The application launched headless against the development service (fresh data, a free port),
// as `make run` runs it without a display; screenshots go to `out`.
class LaunchedApp : public ::testing::Test {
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
    // The user's bookings, a page of the service as tools/run-app points the URL table at it.
    env["onLineSubscribeOrderList"] = server.baseUrl() + "i-reservation/order.html";
    // and the open-a-shop page.
    env["onLineSignStore"] = server.baseUrl() + "store/openstore_new.html";
    lqtest::useEnvironment(env);
    // As tools/run-app gives a sandbox: a well-formed map key, without which the map SDK refuses the
    // searches the desktop's map answers.
    kit::Settings::shared().setForTests("amap_api_key", "0123456789abcdef0123456789abcdef");
    // and the names its map gives a place and the one place a nearby search finds, and the
    // phone's position there, among the sample shops.
    kit::Settings::shared().setForTests("location", nlohmann::json{{"province", "上海"},
                                                                   {"city", "上海市"},
                                                                   {"district", "徐汇区"},
                                                                   {"name", "漕溪小区"},
                                                                   {"formattedAddress", "上海市徐汇区漕溪北路100号"},
                                                                   {"latitude", 31.199},
                                                                   {"longitude", 121.438}});
    // and the service's host among the application's own web hosts, as tools/run-app lists it.
    kit::Settings::shared().setForTests("own_hosts", nlohmann::json::array({"lacquer.example", "127.0.0.1"}));
    // and the web cashier's domain on the service's host, whose pages its success page is among.
    kit::Settings::shared().setForTests("web_pay_domain", "127.0.0.1");
    // and the sandbox's QQ application id and WeChat's open API on the service.
    kit::Settings::shared().setForTests("qq_app_id", "100000001");
    kit::Settings::shared().setForTests("wechat_api_host", server.baseUrl() + "wx/");
    // The phone's clock at today's date, as `make run` starts it: the service books the days ahead
    // of its own clock only.
    lqtest::clock().setDate(kit::RealClock().date());
    out = kit::fs::join(lqtest::sandboxRoot(), "tour");
    // and the three photos tools/run-app puts in the tour's photo library.
    const std::string library = kit::fs::join(kit::Sandbox::home(), "PhotoLibrary");
    ASSERT_TRUE(kit::fs::createDirectory(library));
    for (const char* photo : {"hand-002.jpg", "hand-004.jpg", "hand-006.jpg"})
      ASSERT_TRUE(kit::fs::copy(std::string(LACQUER_SOURCE_DIR) + "/resources/samples/" + photo,
                                kit::fs::join(library, photo)));
    apphost::HostOptions options;
    options.camera = std::string(LACQUER_SOURCE_DIR) + "/resources/samples";
    options.outDir = out;
    options.location = location;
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
  std::optional<std::vector<apphost::ScriptStep>> tour() {
    auto text = kit::fs::readFile(std::string(LACQUER_SOURCE_DIR) + "/tools/app/tour.txt");
    EXPECT_TRUE(text);
    if (!text) return std::nullopt;
    return read(*text);
  }

  devservice::Server server;
  // The phone's position as --location gives it (none: the settings' position); set before SetUp.
  std::optional<kit::LocationCoordinate2D> location;
  std::string out;
  std::unique_ptr<apphost::AppSession> session;
};

}  // namespace desktoptest
