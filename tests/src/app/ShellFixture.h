/*
 * Builds the shell under test: five navigation stacks in a TesselTabBarController, plus delegates
 * that record what they are told. SetUp() connects the parts but shows nothing; a test calls
 * showWindow() when it needs the tabs on screen. After that the helpers tap a tab's button or push
 * a plain screen on a chosen stack.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "kit/controls/Button.h"
#include "kit/core/Make.h"
#include "kit/screens/ViewController.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace shell {

// Records what a tab bar controller tells its delegate, and can refuse changes.
struct RecordingControllerDelegate : TesselTabBarControllerDelegate {
  // When false, a change is refused, but the view controller asked about is still recorded.
  bool allow = true;
  // Plain pointers that own nothing; they stay valid as long as the fixture's tabs keep the
  // controllers alive.
  std::vector<kit::ViewController*> asked, selected;
  bool shouldSelectViewController(TesselTabBarController&, kit::ViewController& vc) override {
    asked.push_back(&vc);
    return allow;
  }
  void didSelectViewController(TesselTabBarController&, kit::ViewController& vc) override { selected.push_back(&vc); }
};

struct RecordingBarDelegate : TesselTabBarDelegate {
  std::vector<int64_t> indexes;
  void didSelectIndex(TesselTabBar&, int64_t index) override { indexes.push_back(index); }
};

// Five tabs, each a navigation controller over a plain screen, the root on a shown window.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 5; ++i) {
      auto root = kit::make<kit::ViewController>();
      root->init();
      auto nav = kit::make<CustomNavigationCtlViewController>();
      nav->initWithRootViewController(root);
      navs.push_back(nav);
      tabs.push_back(nav);
      images.push_back(
          {{"Default", kit::Image::imageNamed("tishi_bg1")}, {"Seleted", kit::Image::imageNamed("tishi_bg2")}});
    }
    controller = kit::make<TesselTabBarController>();
    controller->initWithViewControllers(tabs, images);
    // The controller gets the fixture's own recorder, so a test can change allow or read the lists
    // at any moment.
    controller->setDelegate(delegate);
  }

  void TearDown() override {
    // A test that never called showWindow() has no window to hide.
    if (window) window->setHidden(true);
  }

  // Puts the root on a window, as start-up does; the first tab appears.
  void showWindow() { window = lqtest::keyWindow(controller); }

  std::shared_ptr<TesselTabBar> bar() { return controller->tabBar(); }
  std::shared_ptr<kit::Button> button(size_t i) { return bar()->buttons().at(i); }
  // Sends the button's own touch event, so the tap takes the path through the bar instead of
  // setting the selected index directly.
  void tapTab(size_t i) { button(i)->sendActionsForControlEvents(kit::ControlEventTouchUpInside); }
  std::shared_ptr<kit::ViewController> pushOn(size_t tab, bool animated) {
    auto vc = kit::make<kit::ViewController>();
    vc->init();
    navs[tab]->pushViewController(vc, animated);
    return vc;
  }

  // The same five controllers as in tabs, kept with their concrete type; one index means the same
  // tab in navs, tabs and images.
  std::vector<std::shared_ptr<CustomNavigationCtlViewController>> navs;
  std::vector<std::shared_ptr<kit::ViewController>> tabs;
  std::vector<TesselTabImages> images;
  std::shared_ptr<TesselTabBarController> controller;
  std::shared_ptr<RecordingControllerDelegate> delegate = std::make_shared<RecordingControllerDelegate>();
  std::shared_ptr<kit::Window> window;
};

}  // namespace shell
