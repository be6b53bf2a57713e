#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// Stand-in for the push SDK: records its calls (class "UMessage") and registers with the
// platform's remote notifications; the platform, not a network, answers with the token.
class UMessage {
 public:
  static void startWithAppkey(const std::string& appKey, const nlohmann::json& launchOptions);
  static void setAutoAlert(bool autoAlert);
  // Asks the application object to register for remote notifications.
  static void registerForRemoteNotifications();
  static void didReceiveRemoteNotification(const nlohmann::json& userInfo);

  static bool autoAlertForTests();
};
