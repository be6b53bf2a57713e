/*
 * Writes each start, user setting and kit list to the shared call log, and hands out one
 * process-wide instance that holds no state of its own.
 */
#include "crashlytics/Crashlytics.h"

#include "common/SDKCallLog.h"
#include "kit/core/Singleton.h"

std::shared_ptr<Crashlytics> Crashlytics::sharedInstance() {
  return kit::Singleton<Crashlytics>::get();
}

std::shared_ptr<Crashlytics> Crashlytics::startWithAPIKey(const std::string& apiKey) {
  SDKCallLog::shared().record("Crashlytics", "startWithAPIKey", {apiKey});
  return sharedInstance();
}

void Crashlytics::setUserIdentifier(const std::string& identifier) {
  SDKCallLog::shared().record("Crashlytics", "setUserIdentifier", {identifier});
}

void Crashlytics::setUserName(const std::string& name) {
  SDKCallLog::shared().record("Crashlytics", "setUserName", {name});
}

void Fabric::with(const std::vector<std::shared_ptr<Crashlytics>>& kits) {
  std::vector<std::string> names;
  // A null kit is logged as "(null)" instead of being skipped, so the logged list keeps the length
  // and order of the given one.
  for (const auto& k : kits) names.push_back(k ? "Crashlytics" : "(null)");
  SDKCallLog::shared().record("Fabric", "with", std::move(names));
}
