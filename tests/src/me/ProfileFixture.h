#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBarController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseVC.h"

namespace profiletest {

using nlohmann::json;

// The application's frame with its service at the loopback: a key window whose root is the tab
// bar (one tab: a navigation controller over a base screen), the application delegate holding
// it, and helpers to open a page, read tips and alerts and wait for requests.
class MePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lqtest::useEnvironment(lqtest::loopbackBases(service));
    lqtest::useSigningKey();
    auto home = kit::make<VZBaseVC>();
    home->initWithShowBackButton(false);
    nav = kit::make<CustomNavigationCtlViewController>();
    nav->initWithRootViewController(home);
    root = kit::make<TesselTabBarController>();
    root->initWithViewControllers(
        {nav}, {{{"Default", kit::Image::imageNamed("tishi_bg1")}, {"Seleted", kit::Image::imageNamed("tishi_bg2")}}});
    window = lqtest::keyWindow(root);
    app = kit::make<AppDelegate>();
    app->setTesseltabBarController(root);
    kit::Application::sharedApplication().setDelegate(app);
    settle();
  }
  void TearDown() override {
    kit::Application::sharedApplication().setDelegate(nullptr);
    window->setHidden(true);
  }

  template <class T>
  std::shared_ptr<T> push(std::shared_ptr<T> page) {
    nav->pushViewController(page, false);
    settle();
    return page;
  }
  void settle(double seconds = 1) {
    kit::RunLoop::main().runPending();
    lqtest::clock().advance(seconds);
  }

  // The tip on screen, or "".
  static std::string tipText() {
    for (const auto& w : kit::Window::windows()) {
      auto tip = w->viewWithTag(kTipViewTag);
      auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
      if (label && !tip->isHidden()) return label->text();
    }
    return "";
  }
  // Lets the shown tip run out.
  void clearTip() { settle(3); }
  // Presses the button of the newest alert with that title.
  static void pressAlertButton(const std::string& title) {
    auto alert = kit::Alert::top();
    ASSERT_TRUE(alert) << "no alert for " << title;
    for (long i = 0; i < alert->numberOfButtons(); ++i) {
      if (alert->buttonTitleAtIndex(i) == title) return alert->clickButtonAtIndex(i);
    }
    FAIL() << "no button " << title;
  }
  static void tap(const std::shared_ptr<kit::Button>& button) {
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }

  void waitFor(const std::string& path, size_t count = 1) {
    ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount(path) >= count; }, 10)) << path;
  }
  static void until(const std::function<bool()>& condition) { ASSERT_TRUE(lqtest::runUntil(condition, 10)); }
  lqtest::LoopbackService::Request last(const std::string& path) const {
    lqtest::LoopbackService::Request out;
    for (const auto& r : service.requests())
      if (r.path == path) out = r;
    return out;
  }
  // The form of the last request of a path, as a JSON object of its own fields (without the
  // ones every request carries).
  json formOf(const std::string& path) const {
    json out = json::object();
    for (const auto& [k, v] : last(path).form)
      if (k != "geoID" && k != "api_ver" && k != "lq_dt") out[k] = v;
    return out;
  }

  static GlobalDataModel& session() { return *GlobalDataModel::sharedInstance(); }
  static void signIn() {
    session().setUserId(std::string("42"));
    session().setUserSession(std::string("s42"));
    session().setUserName(std::string("lq42"));
  }
  static void setOffline() { kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable); }

  lqtest::LoopbackService service;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<TesselTabBarController> root;
  std::shared_ptr<CustomNavigationCtlViewController> nav;
  std::shared_ptr<AppDelegate> app;
};

// An answer of the service with code 1.
inline std::string ok(const json& content = json::object()) {
  return json{{"code", 1}, {"content", content}}.dump();
}

// The path part of a request path as the loopback records it.
inline const char* kUpdate = "/mapi/update_user_info";

}  // namespace profiletest
