/*
 * Makes a window and shows it at once. The status bar settings go to the shared application, not
 * to the window, so they reach beyond it.
 */
#include "app/UIWindow+Launch.h"

#include "kit/graphics/Color.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Application.h"
#include "kit/views/Window.h"

std::shared_ptr<kit::Window> appWindow() {
  auto window = kit::make<kit::Window>();
  window->init();
  auto& application = kit::Application::sharedApplication();
  application.setStatusBarHidden(false);
  application.setStatusBarStyle(static_cast<int64_t>(kit::StatusBarStyle::LightContent));
  window->setBackgroundColor(kit::Color::white(1));
  window->makeKeyAndVisible();
  return window;
}
