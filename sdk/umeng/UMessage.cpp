/*
 * Logs the push calls and passes registration on to the application object. The one piece of
 * state, the auto-alert flag, is atomic and so needs no mutex.
 */
#include "umeng/UMessage.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "common/SDKCallLog.h"
#include "kit/core/Singleton.h"
#include "kit/system/Application.h"

namespace {

struct UMessageState {
  std::atomic<bool> autoAlert{true};
};

UMessageState& state() {
  return *kit::Singleton<UMessageState>::get();
}

void rec(const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record("UMessage", op, std::move(args));
}

}  // namespace

void UMessage::startWithAppkey(const std::string& appKey, const nlohmann::json& launchOptions) {
  // A JSON null is logged as "(null)", where dump() would give "null"; an empty object is logged
  // as "{}".
  rec("startWithAppkey", {appKey, launchOptions.is_null() ? std::string("(null)") : launchOptions.dump()});
}

void UMessage::setAutoAlert(bool autoAlert) {
  rec("setAutoAlert", {sdkarg::of(autoAlert)});
  state().autoAlert = autoAlert;
}

void UMessage::registerForRemoteNotifications() {
  rec("registerForRemoteNotifications");
  // Comes after the log entry, so whatever the registration sets off is logged behind it.
  kit::Application::sharedApplication().registerForRemoteNotifications();
}

void UMessage::didReceiveRemoteNotification(const nlohmann::json& userInfo) {
  rec("didReceiveRemoteNotification", {userInfo.dump()});
}

bool UMessage::autoAlertForTests() {
  return state().autoAlert;
}
