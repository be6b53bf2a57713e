/*
 * Opens the guide on the main window and reads the device token from the application delegate,
 * giving an empty string when that is not an AppDelegate.
 */
#include "ui/routes/VZMeTargetsRoutes.h"
#include "app/AppDelegate.h"
#include "app/VZGuideVC.h"
#include "kit/system/Application.h"

void VZRoutes::showGuide() {
  auto guide = kit::make<VZGuideVC>();
  guide->init();
  guide->show();
}

std::string VZRoutes::deviceToken() {
  auto app = std::dynamic_pointer_cast<AppDelegate>(kit::Application::sharedApplication().delegate());
  return app ? app->deviceToken() : std::string();
}
