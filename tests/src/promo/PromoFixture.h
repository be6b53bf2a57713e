/*
 * Sets up the application around a page under test, with its requests going to a local service,
 * and gives the tests helpers to drive it. SetUp connects the service, builds the controllers from
 * the inside out and makes the result the key window; tests then push pages and inspect them. Time
 * moves only as a test asks, through settle(), while waitFor() and until() run the loop until a
 * condition holds. Forms are read back from the requests the service has kept.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AppDelegate.h"
#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBarController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/system/Application.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseVC.h"

namespace promotest {

using nlohmann::json;

// The application's frame with its service at the loopback: a key window whose root is the tab
// bar over one navigation controller, the application delegate holding it, and helpers to open a
// page, read the tip and wait for requests.
class PromoPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service address and signing key are in place before any controller exists, so that no
    // page can send a request elsewhere.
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
    // The application object is shared and outlives the test, so it must let go of this test's
    // delegate.
    kit::Application::sharedApplication().setDelegate(nullptr);
    window->setHidden(true);
  }

  // Returns the page in its own type, so a test's open() can end with this call. The push is not
  // animated, and the page has settled by the time it returns.
  template <class T>
  std::shared_ptr<T> push(std::shared_ptr<T> page) {
    nav->pushViewController(page, false);
    settle();
    return page;
  }
  // The first pass runs work already queued, which may start timers; the clock then moves and the
  // second pass runs whatever has come due. It waits for no condition, so answers from the service
  // need waitFor() or until().
  void settle(double seconds = 1) {
    kit::RunLoop::main().runPending();
    lqtest::clock().advance(seconds);
    kit::RunLoop::main().runPending();
  }
  // The tip on screen, or "".
  static std::string tipText() {
    for (const auto& w : kit::Window::windows()) {
      auto tip = w->viewWithTag(kTipViewTag);
      // Without a tip the label is null, and the check below stops there before it touches the
      // tip.
      auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
      if (label && !tip->isHidden()) return label->text();
    }
    return "";
  }
  // Sends the button's action directly, without a touch travelling through the window. ASSERT_TRUE
  // needs a function that returns void, and on failure it leaves only this helper, not the calling
  // test.
  static void tap(const std::shared_ptr<kit::Button>& button) {
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }
  // Succeeds once the service has received that many requests for the path in total, earlier ones
  // included. It says nothing about the page having handled an answer.
  void waitFor(const std::string& path, size_t count = 1) {
    ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount(path) >= count; }, 10)) << path;
  }
  static void until(const std::function<bool()>& condition) { ASSERT_TRUE(lqtest::runUntil(condition, 10)); }
  // The form of the last request of a path without the fields every request carries.
  json formOf(const std::string& path) const {
    lqtest::LoopbackService::Request last;
    for (const auto& r : service.requests())
      if (r.path == path) last = r;
    json out = json::object();
    for (const auto& [k, v] : last.form)
      if (k != "geoID" && k != "api_ver" && k != "lq_dt") out[k] = v;
    return out;
  }
  static GlobalDataModel& session() { return *GlobalDataModel::sharedInstance(); }
  static void signIn() {
    session().setUserId(std::string("123"));
    session().setUserSession(std::string("s123"));
    session().setUserName(std::string("lq123"));
  }
  static void setOffline() { kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable); }

  // Declared first and therefore destroyed last, so the service outlives the window and
  // controllers that use it.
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

}  // namespace promotest
