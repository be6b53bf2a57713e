#include "app/UIWindow+Launch.h"

#include "kit/Application.h"
#include "kit/Color.h"
#include "kit/ViewController.h"
#include "kit/Window.h"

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
