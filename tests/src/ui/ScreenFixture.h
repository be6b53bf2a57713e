#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/UIViewController+HUD.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "support/TestEnvironment.h"

namespace uitest {

// A window whose root is a tab bar controller with one navigation controller, as the
// application has them; screens are pushed on that navigation controller.
class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    window = kit::make<kit::Window>();
    window->init();
    root = kit::make<kit::TabBarController>();
    root->init();
    nav = kit::make<kit::NavigationController>();
    nav->init();
    root->setViewControllers({nav});
    window->setRootViewController(root);
    window->makeKeyAndVisible();
  }
  void TearDown() override { window->setHidden(true); }

  // Pushes the screen (not animated) and lets it appear.
  template <class T>
  std::shared_ptr<T> show(std::shared_ptr<T> screen) {
    if (nav->viewControllers().empty()) {
      nav->setViewControllers({screen});
    } else {
      nav->pushViewController(screen, false);
    }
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
  std::shared_ptr<kit::TabBarController> root;
  std::shared_ptr<kit::NavigationController> nav;
};

}  // namespace uitest
