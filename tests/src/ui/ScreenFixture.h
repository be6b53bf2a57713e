#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/core/Make.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"

#include "kit/views/Window.h"
#include "support/NotificationCounter.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseVC.h"

namespace uitest {

// A tab bar controller with one tab: a plain navigation controller over the screen.
struct OneTab {
  std::shared_ptr<TesselTabBarController> tabs;
  std::shared_ptr<kit::NavigationController> nav;
};
inline OneTab oneTabOver(const std::shared_ptr<kit::ViewController>& screen) {
  OneTab one{kit::make<TesselTabBarController>(), kit::make<kit::NavigationController>()};
  one.nav->initWithRootViewController(screen);
  one.tabs->initWithViewControllers({one.nav}, {{{"Default", kit::Image::imageNamed("tishi_bg1")},
                                                 {"Seleted", kit::Image::imageNamed("tishi_bg2")}}});
  return one;
}

// The application's frame: a window whose root is the tab bar controller with two tabs, each a
// navigation controller over a base screen; screens are pushed on the first tab.
class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::shared_ptr<kit::ViewController>> tabs;
    std::vector<TesselTabImages> images;
    for (int i = 0; i < 2; ++i) {
      auto home = kit::make<VZBaseVC>();
      home->initWithShowBackButton(false);
      auto tabNav = kit::make<CustomNavigationCtlViewController>();
      tabNav->initWithRootViewController(home);
      tabs.push_back(tabNav);
      images.push_back(
          {{"Default", kit::Image::imageNamed("tishi_bg1")}, {"Seleted", kit::Image::imageNamed("tishi_bg2")}});
    }
    nav = std::dynamic_pointer_cast<kit::NavigationController>(tabs[0]);
    root = kit::make<TesselTabBarController>();
    root->initWithViewControllers(tabs, images);
    window = lqtest::keyWindow(root);
    settle();
  }
  void TearDown() override { window->setHidden(true); }

  // Pushes the screen (not animated) and lets it appear.
  template <class T>
  std::shared_ptr<T> show(std::shared_ptr<T> screen) {
    nav->pushViewController(screen, false);
    settle();
    return screen;
  }
  void settle() { lqtest::clock().advance(2); }

  // The text of the tip on the HUD window, or "" when none shows.
  std::string tipText() const {
    auto tip = window->viewWithTag(kTipViewTag);
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }

  std::shared_ptr<kit::Window> window;
  std::shared_ptr<TesselTabBarController> root;
  std::shared_ptr<kit::NavigationController> nav;
};

}  // namespace uitest
