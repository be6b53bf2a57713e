/*
 * Gives service tests a local server, settings that lead to it, and callbacks that record what
 * came back. SetUp runs before each test; a test then makes a service, passes onSuccess and
 * onFailure the same Outcome, and calls wait, which runs the loop until either has fired.
 */
#pragma once

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "kit/core/RunLoop.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/system/Reachability.h"
#include "service/VZBaseNetService.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"

namespace svc {

using nlohmann::json;

inline constexpr const char* kKey = lqtest::kSigningKey;

// An MD5 written here, independent of the application's helpers.
inline std::string referenceMd5(const std::string& text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr);
  std::string out;
  // Two hex digits and the terminating NUL; the 16 bytes of an MD5 give 32 characters.
  char buf[3];
  for (unsigned i = 0; i < len; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", md[i]);
    out += buf;
  }
  return out;
}

struct Outcome {
  int successes = 0;
  int failures = 0;
  std::string path;
  json response;
  std::optional<kit::Error> error;
  // True after a failure as well as a success, so wait also ends on an error; the counts reveal a
  // callback that fires twice.
  bool done() const { return successes + failures > 0; }
};

// Every base of environment 0 points at the loopback service.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static_assert(std::char_traits<char>::length(kKey) == 30);
    json env = lqtest::loopbackBases(service);
    // loopbackBases gives all four keys the same address; these suffixes let a test tell from the
    // request path which base was used.
    env["onLineSecureApi"] = service.baseUrl() + "secure/";
    env["architectApi"] = service.baseUrl() + "architect/";
    lqtest::useEnvironment(env);
    lqtest::useSigningKey();
    kit::Device::current().setModelForTests("iPhone5,2");
    kit::Device::current().setSystemVersionForTests("9.3.2");
  }

  std::shared_ptr<VZBaseNetService> makeService() {
    auto s = kit::make<VZBaseNetService>();
    s->init();
    return s;
  }

  // The callback holds a reference to the outcome, which must therefore outlive the request.
  VZBaseNetService::Success onSuccess(Outcome& o) {
    return [&o](const std::string& path, const json& response) {
      ++o.successes;
      o.path = path;
      o.response = response;
    };
  }
  VZBaseNetService::Failure onFailure(Outcome& o) {
    return [&o](const std::optional<kit::Error>& error, const json& response) {
      ++o.failures;
      o.error = error;
      o.response = response;
    };
  }
  void wait(const Outcome& o) {
    // A failed ASSERT leaves only this function; the calling test carries on with an unfinished
    // outcome.
    ASSERT_TRUE(lqtest::runUntil([&] { return o.done(); }, 10));
  }

  static GlobalDataModel& gdm() { return *GlobalDataModel::sharedInstance(); }
  static void setOffline() { kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable); }

  lqtest::LoopbackService service;
};

}  // namespace svc
