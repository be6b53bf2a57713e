#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "kit/Forward.h"

// Stand-in for the Facebook SDK's application hooks. Records its calls (class
// "FBSDKApplicationDelegate"); whether a link is accepted is scripted (not by default).
class FBSDKApplicationDelegate {
 public:
  static std::shared_ptr<FBSDKApplicationDelegate> sharedInstance();

  bool application(kit::Application& application, const std::string& url, const std::string& sourceApplication,
                   const nlohmann::json& annotation);
  bool didFinishLaunchingWithOptions(kit::Application& application, const nlohmann::json& launchOptions);

  void setHandlesURLsForTests(bool accepts);

 private:
  std::mutex mu_;
  bool accepts_ = false;
};

// Stand-in for the Facebook app events (class "FBSDKAppEvents").
class FBSDKAppEvents {
 public:
  static void activateApp();
};
