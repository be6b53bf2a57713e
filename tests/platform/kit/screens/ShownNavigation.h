/*
 * Gives tests a navigation stack that is already on screen: over() joins the root screen, the
 * controller and the window and returns shared pointers to all three.
 */
#pragma once

#include <memory>
#include <string>

#include "kit/screens/NavigationController.h"
#include "kit/views/Window.h"

namespace kittest {

// A key window showing a navigation controller over a plain root screen with a title.
struct ShownNavigation {
  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;

  static std::shared_ptr<kit::ViewController> screen(const std::string& title) {
    auto vc = kit::make<kit::ViewController>();
    vc->init();
    vc->setTitle(title);
    return vc;
  }
  static ShownNavigation over(const std::string& rootTitle) {
    ShownNavigation s;
    s.root = screen(rootTitle);
    s.nav = kit::make<kit::NavigationController>();
    s.nav->initWithRootViewController(s.root);
    s.window = kit::make<kit::Window>();
    s.window->init();
    s.window->makeKeyAndVisible();
    s.window->setRootViewController(s.nav);
    // Runs the pending layout now, so that frames are settled when the caller gets the struct and
    // no test depends on the main loop.
    s.window->layoutIfNeeded();
    return s;
  }
};

}  // namespace kittest
