#pragma once

#include <map>
#include <optional>
#include <string>

// Stand-in for the analytics SDK: every call is recorded in SDKCallLog (class "MobClick"),
// nothing leaves the process.
class MobClick {
 public:
  // The report policy "send at launch".
  static constexpr int BATCH = 0;

  static void startWithAppkey(const std::string& appKey, int reportPolicy, const std::optional<std::string>& channelId);
  static void setLogEnabled(bool enabled);
  static void event(const std::string& eventId);
  static void event(const std::string& eventId, const std::map<std::string, std::string>& attributes);
  static void beginLogPageView(const std::string& pageName);
  static void endLogPageView(const std::string& pageName);

  // What the stand-in was told, for tests.
  static bool isStartedForTests();
  static bool isLogEnabledForTests();
};
