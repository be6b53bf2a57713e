#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "devservice/Server.h"
#include "kit/core/Make.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Settings.h"
#include "lq/Convert.h"
#include "service/VZBaseNetService.h"
#include "service/session/GlobalDataModel.h"
#include "support/ServiceEnvironment.h"
#include "support/ServiceFixture.h"
#include "support/TestEnvironment.h"

namespace devtest {

using nlohmann::json;

// The development service started in-process on a free port with a folder of the test's sandbox,
// and every base of the URL table pointed at it.
class DevServiceTest : public ::testing::Test {
 protected:
  static constexpr double kRequestSeconds = 20;
  void SetUp() override {
    lqtest::useSigningKey();
    // The application's requests wait for the service as long as the tests' waits do: a sanitized
    // service on a busy machine answers many times slower than the phone's network time-out allows.
    kit::Settings::shared().setForTests("request_timeout", kRequestSeconds * lqtest::waitScale());
    ASSERT_TRUE(start()) << server.error();
  }
  void TearDown() override { server.stop(); }

  devservice::Options options() {
    devservice::Options o;
    o.dataDir = kit::fs::join(lqtest::sandboxRoot(), "devservice-data");
    o.fixedCode = "246810";
    o.log = [this](const std::string& line) {
      std::lock_guard lock(mu);
      lines.push_back(line);
    };
    return o;
  }

  // A port below the system's range for outgoing connections (32768 and up), so that no client
  // socket of a parallel test takes it while restart() has it closed.
  bool start() {
    auto o = options();
    std::mt19937 pick(std::random_device{}());
    for (int attempt = 0; attempt < 50; ++attempt) {
      o.port = 20000 + static_cast<int>(pick() % 12000);
      if (start(o)) return true;
    }
    return false;
  }
  bool start(const devservice::Options& o) {
    if (!server.start(o)) return false;
    std::string base = server.baseUrl();
    json env = json::object();
    for (const char* key : {"onLineApi", "onLineSecureApi", "architectApi"}) env[key] = base;
    env["onLineImageApi"] = base + "image/getimage/";
    lqtest::useEnvironment(env);
    return true;
  }
  // Stops the service and starts it again on the same data folder and port (the application
  // builds its URL table once). A parallel test's service may take the port while it is closed,
  // and holds it while that test runs: the restart waits until it is let go.
  bool restart(const std::function<void(devservice::Options&)>& change = {}) {
    int port = server.port();
    server.stop();
    auto o = options();
    o.port = port;
    if (change) change(o);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(60 * lqtest::waitScale());
    while (!start(o)) {
      const bool portTaken = server.error().rfind("cannot listen", 0) == 0;
      if (!portTaken || std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  std::vector<std::string> log() {
    std::lock_guard lock(mu);
    return lines;
  }

  // A form request through the application's request road.
  svc::Outcome send(const std::string& path, const json& form = json::object()) {
    auto service = kit::make<VZBaseNetService>();
    service->init();
    service->query()["requestMethod"] = path;
    service->queryDictionary() = form;
    svc::Outcome o;
    service->sendToSeriviceWithSuccess(
        [&o](const std::string& p, const json& r) {
          ++o.successes;
          o.path = p;
          o.response = r;
        },
        [&o](const std::optional<kit::Error>& e, const json& r) {
          ++o.failures;
          o.error = e;
          o.response = r;
        });
    EXPECT_TRUE(lqtest::runUntil([&] { return o.done(); }, 10)) << path;
    return o;
  }
  static std::string codeOf(const svc::Outcome& o) {
    return o.response.is_object() && o.response.contains("code") ? lq::convert::describe(o.response["code"]) : "";
  }

  // The day `days` after today in China's time, "yyyy-MM-dd"; a booking's time on it as the
  // application writes it, at the hour and minute.
  static std::string chinaDay(int days) {
    constexpr int64_t kChina = 8 * 3600, kDay = 86400;
    const std::time_t at = static_cast<std::time_t>(((std::time(nullptr) + kChina) / kDay + days) * kDay);
    std::tm tm{};
    gmtime_r(&at, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
  }
  static std::string chinaTime(int days, int hour, int minute = 0) {
    char text[16];
    std::snprintf(text, sizeof text, " %02d:%02d:00+0800", hour, minute);
    return chinaDay(days) + text;
  }

  // Logs the sample account in through the request road and keeps the session as the login page does.
  json login() {
    auto o = send("mapi/login", {{"username", devservice::Server::kSampleAccount},
                                 {"password", devservice::Server::kSamplePassword},
                                 {"app_id", 1}});
    EXPECT_EQ(o.successes, 1) << o.response.dump();
    json content = o.response.value("content", json::object());
    auto& gdm = *GlobalDataModel::sharedInstance();
    gdm.setUserId(lq::convert::describe(content.value("user_id", json())));
    gdm.setUserSession(content.value("session_id", ""));
    return content;
  }

  devservice::Server server;
  std::mutex mu;
  std::vector<std::string> lines;
};

}  // namespace devtest
