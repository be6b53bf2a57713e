/*
 * Logs the application and app-event hooks and answers them without acting on the link or the
 * launch options. The answer to a link comes from a flag that a setter changes under a mutex,
 * while a launch always answers true.
 */
#include "facebook/FBSDKCoreKit.h"

#include <nlohmann/json.hpp>

#include "common/SDKCallLog.h"
#include "kit/core/Singleton.h"

std::shared_ptr<FBSDKApplicationDelegate> FBSDKApplicationDelegate::sharedInstance() {
  return kit::Singleton<FBSDKApplicationDelegate>::get();
}

bool FBSDKApplicationDelegate::application(kit::Application&, const std::string& url,
                                           const std::string& sourceApplication, const nlohmann::json& annotation) {
  // A null annotation is logged as "(null)", other values as their JSON text. The log entry is
  // written before mu_ is taken, so the lock covers just the flag.
  SDKCallLog::shared().record(
      "FBSDKApplicationDelegate", "application",
      {url, sourceApplication, annotation.is_null() ? std::string("(null)") : annotation.dump()});
  std::lock_guard lock(mu_);
  return accepts_;
}

bool FBSDKApplicationDelegate::didFinishLaunchingWithOptions(kit::Application&, const nlohmann::json& launchOptions) {
  SDKCallLog::shared().record("FBSDKApplicationDelegate", "didFinishLaunchingWithOptions",
                              {launchOptions.is_null() ? std::string("(null)") : launchOptions.dump()});
  return true;
}

void FBSDKApplicationDelegate::setHandlesURLsForTests(bool accepts) {
  std::lock_guard lock(mu_);
  accepts_ = accepts;
}

void FBSDKAppEvents::activateApp() {
  SDKCallLog::shared().record("FBSDKAppEvents", "activateApp");
}
