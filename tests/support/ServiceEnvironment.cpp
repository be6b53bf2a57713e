/*
 * Points the application's settings at a test server and at fixed signing constants by overriding
 * entries of the shared Settings.
 */
#include "support/ServiceEnvironment.h"

#include <nlohmann/json.hpp>

#include "kit/stores/Settings.h"
#include "support/LoopbackService.h"

namespace lqtest {

void useEnvironment(const nlohmann::json& bases) {
  // The table is an array of environments, so the one object is wrapped and becomes its only
  // entry, index 0.
  kit::Settings::shared().setForTests("environments", nlohmann::json::array({bases}));
}

nlohmann::json loopbackBases(const LoopbackService& service) {
  nlohmann::json bases = nlohmann::json::object();
  for (const char* key : {"onLineApi", "onLineSecureApi", "architectApi", "onLineImageApi"}) {
    bases[key] = service.baseUrl();
  }
  return bases;
}

void useSigningKey() {
  kit::Settings::shared().setForTests("signing_key", kSigningKey);
  kit::Settings::shared().setForTests("redeem_signing_key", kRedeemSigningKey);
}

}  // namespace lqtest
