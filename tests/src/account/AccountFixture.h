#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppDelegate.h"
#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBarController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Application.h"
#include "kit/system/Reachability.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackService.h"
#include "support/NotificationCounter.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseVC.h"

namespace accounttest {

using nlohmann::json;

// The application's frame with its service at the loopback: a key window whose root is the tab
// bar controller (two tabs, each a navigation controller over a base screen), the application delegate
// holding it, and helpers to present a screen, type, tap and wait for requests.
class AccountFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    lqtest::useEnvironment(lqtest::loopbackBases(service));
    lqtest::useSigningKey();
    std::vector<std::shared_ptr<kit::ViewController>> tabs;
    std::vector<TesselTabImages> images;
    for (int i = 0; i < 2; ++i) {
      auto home = kit::make<VZBaseVC>();
      home->initWithShowBackButton(false);
      auto nav = kit::make<CustomNavigationCtlViewController>();
      nav->initWithRootViewController(home);
      tabs.push_back(nav);
      images.push_back(
          {{"Default", kit::Image::imageNamed("tishi_bg1")}, {"Seleted", kit::Image::imageNamed("tishi_bg2")}});
    }
    tabNav = std::dynamic_pointer_cast<kit::NavigationController>(tabs[0]);
    root = kit::make<TesselTabBarController>();
    root->initWithViewControllers(tabs, images);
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

  // Presents the screen inside a navigation controller from the root, as the login prompts do.
  template <class T>
  std::shared_ptr<T> present(std::shared_ptr<T> screen) {
    auto nav = kit::make<CustomNavigationCtlViewController>();
    nav->initWithRootViewController(screen);
    root->presentViewController(nav, false);
    settle();
    return screen;
  }
  void settle(double seconds = 2) { lqtest::clock().advance(seconds); }

  // Types into a field as the keyboard does (it becomes first responder first).
  static void typeInto(const std::shared_ptr<kit::TextField>& field, const std::string& text) {
    field->becomeFirstResponder();
    kit::input::type(text);
  }
  // Replaces a field's text as one paste.
  static void replaceText(const std::shared_ptr<kit::TextField>& field, const std::string& text) {
    field->becomeFirstResponder();
    field->setSelectedRange({0, kit::text::length(field->text())});
    if (text.empty()) {
      kit::input::deleteBackward();
    } else {
      kit::input::paste(text);
    }
  }
  static void tap(const std::shared_ptr<kit::Button>& button) {
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }

  // The text of the tip on screen, or "" when none shows.
  std::string tipText() const {
    for (const auto& w : kit::Window::windows()) {
      auto tip = w->viewWithTag(kTipViewTag);
      auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
      if (label && !tip->isHidden()) return label->text();
    }
    return "";
  }
  bool loadingShown() const {
    for (const auto& w : kit::Window::windows()) {
      auto loading = w->viewWithTag(kLoadingViewTag);
      if (loading && loading->alpha() > 0) return true;
    }
    return false;
  }
  // Lets the shown tip run out.
  void clearTip() { settle(3); }

  // Waits for the requests of a path (counting from the start of the test).
  void waitFor(const std::string& path, size_t count = 1) {
    ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount(path) >= count; }, 10)) << path;
  }
  // Runs the loop until the condition holds (bounded).
  static void until(const std::function<bool()>& condition) { ASSERT_TRUE(lqtest::runUntil(condition, 10)); }
  // The last request of a path.
  lqtest::LoopbackService::Request last(const std::string& path) const {
    lqtest::LoopbackService::Request out;
    for (const auto& r : service.requests())
      if (r.path == path) out = r;
    return out;
  }
  static GlobalDataModel& session() { return *GlobalDataModel::sharedInstance(); }
  static void setOffline() { kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable); }

  lqtest::LoopbackService service;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<TesselTabBarController> root;
  std::shared_ptr<kit::NavigationController> tabNav;
  std::shared_ptr<AppDelegate> app;
};

// A login answer of the service.
inline std::string loginAnswer(const json& content) {
  return json{{"code", 1}, {"content", content}}.dump();
}

}  // namespace accounttest
