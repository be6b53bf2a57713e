// What opens the application from outside: push payloads, links from other applications (offered
// to the SDK stand-ins' handlers of their addresses) and Spotlight identifiers, given to the
// application launched headless once. After each input the application goes back to its first
// tab's root screen, so that inputs do not depend on one another.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AppDelegate.h"
#include "app/TesselTabBarController.h"
#include "kit/core/Clock.h"
#include "kit/core/Json.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "support/FuzzEnvironment.h"

namespace {

using nlohmann::json;

kit::Application& app() {
  return kit::Application::sharedApplication();
}

std::shared_ptr<AppDelegate> launchOnce() {
  // Kept to the end of the process, never destroyed after the platform it lives on.
  static auto& delegate = *new std::shared_ptr<AppDelegate>;
  if (delegate) return delegate;
  lqfuzz::reset();
  auto& s = kit::Settings::shared();
  s.setForTests("umeng_app_key", "0123456789abcdef01234567");
  s.setForTests("wechat_app_id", "wx0123456789abcdef");
  s.setForTests("weibo_app_key", "1234567890");
  s.setForTests("qq_app_id", "100200300");
  s.setForTests("rongcloud_app_key", "abcdefghij123");
  s.setForTests("app_store_id", "1000000001");
  delegate = kit::make<AppDelegate>();
  app().setDelegate(delegate);
  lqfuzz::require(app().injectLaunch(json::object()), "the application did not launch");
  lqfuzz::clock().advance(5);
  return delegate;
}

// Lets routes waiting on timers run, then returns to the first tab's root screen.
void settle(AppDelegate& delegate) {
  for (int i = 0; i < 4; ++i) lqfuzz::clock().advance(1);
  auto tabs = delegate.tesseltabBarController();
  if (!tabs) return;
  for (const auto& screen : tabs->viewControllers()) {
    if (screen && screen->presentedViewController()) screen->dismissViewControllerAnimated(false);
    if (auto nav = std::dynamic_pointer_cast<kit::NavigationController>(screen))
      nav->popToRootViewControllerAnimated(false);
  }
  if (tabs->presentedViewController()) tabs->dismissViewControllerAnimated(false);
  tabs->setSelectedIndex(0);
  lqfuzz::clock().advance(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto delegate = launchOnce();
  lqfuzz::Input in(data, size);
  const uint8_t kind = in.byte() % 3;
  if (kind == 0) {
    json payload = kit::parseJsonLimited(in.rest());
    if (!payload.is_discarded()) app().injectRemoteNotification(payload);
  } else if (kind == 1) {
    std::string source = in.text(128);
    (void)app().injectOpenURL(in.rest(), source);
  } else {
    kit::UserActivity activity;
    std::string type = in.text(64);
    activity.activityType = type.empty() ? kit::kSearchableItemActionType : type;
    activity.userInfoPtr = std::make_shared<json>(json{{kit::kSearchableItemActivityIdentifier, in.rest()}});
    (void)app().injectContinueUserActivity(activity);
  }
  settle(*delegate);
  return 0;
}
