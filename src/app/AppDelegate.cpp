#include "app/AppDelegate.h"

#include <nlohmann/json.hpp>

#include "common/SDKCallLog.h"
#include "kit/AlertView.h"
#include "kit/Device.h"
#include "kit/Make.h"
#include "kit/Notification.h"
#include "kit/Settings.h"
#include "kit/UserDefaults.h"
#include "kit/Window.h"
#include "service/GlobalDataModel.h"
#include "service/NetworkModel.h"
#include "service/VZInterface.h"

namespace {

// An SDK identifier or key of the build; empty when the operator gave none.
std::string sdkKey(const char* name) { return kit::Settings::shared().string(name).value_or(""); }

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  cancelScheduledRoutes();
}

std::shared_ptr<AppDelegate> AppDelegate::App() {
  return std::dynamic_pointer_cast<AppDelegate>(kit::Application::sharedApplication().delegate());
}

bool AppDelegate::didFinishLaunchingWithOptions(kit::Application& application, const nlohmann::json& launchOptions) {
  (void)application;
  (void)launchOptions;
  return true;
}

void AppDelegate::loadGDM() {
  gdm_ = GlobalDataModel::sharedInstance();
  VZInterface::sharedInstance()->setNetworkType(0);
}

void AppDelegate::initializeRootViewController() {}

void AppDelegate::registerAndInitialize(kit::Application& application, const nlohmann::json& launchOptions) {
  (void)application;
  (void)launchOptions;
  (void)sdkKey;
}

void AppDelegate::didRegisterUserNotificationSettings(kit::Application& application,
                                                      const kit::UserNotificationSettings& settings) {
  (void)settings;
  application.setApplicationIconBadgeNumber(0);
  application.cancelAllLocalNotifications();
  application.registerForRemoteNotifications();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(kit::Application& application,
                                                                   const std::vector<uint8_t>& token) {
  (void)application;
  (void)token;
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(kit::Application&, const kit::Error&) {}

void AppDelegate::applicationDidBecomeActive(kit::Application& application) { (void)application; }

void AppDelegate::applicationWillResignActive(kit::Application&) {}
void AppDelegate::applicationDidEnterBackground(kit::Application&) {}
void AppDelegate::applicationWillEnterForeground(kit::Application&) {}
void AppDelegate::applicationWillTerminate(kit::Application&) {}

void AppDelegate::applicationDidReceiveMemoryWarning(kit::Application&) {}

void AppDelegate::didNetworkChange() {}

std::shared_ptr<kit::Window> AppDelegate::mainWindow() const { return window_ ? window_ : kit::Window::keyWindow(); }

void AppDelegate::handleNotificationsForApplication(kit::Application&, const nlohmann::json& payload) { (void)payload; }
void AppDelegate::didReceiveRemoteNotification(kit::Application&, const nlohmann::json& userInfo) { (void)userInfo; }
void AppDelegate::handleAPNSNotification(const nlohmann::json& payload) { (void)payload; }
void AppDelegate::jumpToAPNSController(const nlohmann::json& payload) { (void)payload; }
std::optional<bool> AppDelegate::handleOpenURL(kit::Application&, const std::string&) { return false; }
std::optional<bool> AppDelegate::openURL(kit::Application&, const std::string&, const std::string&,
                                         const nlohmann::json&) {
  return false;
}
bool AppDelegate::continueUserActivity(kit::Application&, const kit::UserActivity&,
                                       std::function<void(const std::vector<std::shared_ptr<void>>&)>) {
  return true;
}
void AppDelegate::spotlightToDetail(const std::string& identifier) { (void)identifier; }
void AppDelegate::pushToDetail(const std::optional<std::string>& identifier) { (void)identifier; }
void AppDelegate::tabBarController(TesselTabBarController&, const std::shared_ptr<kit::ViewController>&) {}
bool AppDelegate::clickGotoSetSecurityVC() { return true; }
void AppDelegate::alipayPaymentResult(const nlohmann::json&) {}
void AppDelegate::pushOnCurrentTab(const std::shared_ptr<kit::ViewController>&) {}
std::shared_ptr<kit::ViewController> AppDelegate::currentTabController() const { return nullptr; }
void AppDelegate::cancelScheduledRoutes() {
  for (auto id : scheduled_) kit::RunLoop::main().cancel(id);
  scheduled_.clear();
}
