/*
 * Starts the application and handles its system events. Launch runs in a fixed order: the session
 * first, then the window with its tab bar, and the outside SDKs once the window is shown. The
 * session kept in gdm_ is later read when the network changes, and a push token received from the
 * system is passed on to the application object, the chat client and the stored defaults.
 */
#include "app/AppDelegate.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "alipay/AlipaySDK.h"
#include "app/CustomNavigationCtlViewController.h"
#include "crashlytics/Crashlytics.h"
#include "facebook/FBSDKCoreKit.h"
#include "foundation/images/ImageDownloader+UserAgent.h"
#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/VZScreenScale.h"
#include "home/VZStartAdObject.h"
#include "kit/controls/AlertView.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/Settings.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/images/ImageCache.h"
#include "lq/views/KeyboardManager.h"
#include "lq/views/RatingPrompt.h"
#include "rongcloud/RCIM.h"
#include "rongcloud/RCIMClient.h"
#include "service/VZInterface.h"
#include "service/parsing/VZApiParser.h"
#include "service/parsing/VZCityParse.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/NetworkModel.h"
#include "service/session/VZThemeManager.h"
#include "ui/VZRoutes.h"
#include "umeng/MobClick.h"
#include "umeng/UMessage.h"
#include "weibo/WeiboSDK.h"

namespace {

// An identifier or key of the build (settings); empty when the operator gave none.
std::string buildSetting(const char* name) {
  return kit::Settings::shared().string(name).value_or("");
}

// The printed form of a push token: "<", the bytes in lower-case hexadecimal, four bytes to a
// group, groups separated by one blank, ">".
std::string printedToken(const std::vector<uint8_t>& bytes) {
  std::string out = "<";
  // Two hexadecimal digits and the closing zero that snprintf writes.
  char buf[3];
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The blank goes before every fourth byte except the first, so the bytes 01 02 03 04 ab print
    // as "<01020304 ab>".
    if (i > 0 && i % 4 == 0) out += ' ';
    std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
    out += buf;
  }
  out += '>';
  return out;
}

// Works on its own copy, so the caller's string keeps its brackets and blanks.
std::string withoutAll(std::string s, std::initializer_list<char> chars) {
  for (char c : chars) std::erase(s, c);
  return s;
}

}  // namespace

AppDelegate::AppDelegate() = default;

// The network observer captures a plain this, so it must be removed before the object goes;
// delayed calls still waiting on the main run loop are cancelled for the same reason.
AppDelegate::~AppDelegate() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  kit::RunLoop::main().cancelPerforms(this);
}

// Gives null if the application has no delegate or one of another type.
std::shared_ptr<AppDelegate> AppDelegate::App() {
  return std::dynamic_pointer_cast<AppDelegate>(kit::Application::sharedApplication().delegate());
}

// The order matters: loadGDM has finished when performAndWait returns, and step 4 uses gdm_
// without a check.
bool AppDelegate::didFinishLaunchingWithOptions(kit::Application& application, const nlohmann::json& launchOptions) {
  // 1. The session, the theme manager and the production environment, before anything else.
  kit::RunLoop::main().performAndWait([this] { loadGDM(); });
  // Image requests carry the application's User-Agent from the first one on.
  installImageDownloaderUserAgent();
  // 2. A new start advertisement.
  VZStartAdObject::defaultAdObject()->requestNewStartAdImage();
  // 3. A launch from a push routes it 0.5 s later.
  if (launchOptions.is_object() && launchOptions.contains(kit::kApplicationLaunchOptionsRemoteNotificationKey)) {
    handleNotificationsForApplication(application, launchOptions[kit::kApplicationLaunchOptionsRemoteNotificationKey]);
  }
  // 4. The guide counts as seen at every launch.
  gdm_->setIsCompleteUserGuide(true);
  // 5. The network-loss alert.
  kit::NotificationCenter::defaultCenter().addObserver(this, NetworkModel::kChange,
                                                       [this](const kit::Notification&) { didNetworkChange(); });
  // 6 - 9. Status bar, window, root, shown.
  application.setStatusBarHidden(false);
  // The window has to exist before initializeRootViewController, which sets its root without
  // testing window_.
  window_ = kit::make<kit::Window>();
  window_->init();
  initializeRootViewController();
  window_->makeKeyAndVisible();
  // 10. The outside SDKs and the tables.
  registerAndInitialize(application, launchOptions);
  return true;
}

void AppDelegate::loadGDM() {
  gdm_ = GlobalDataModel::sharedInstance();
  themeManager_ = VZThemeManager::shareInstance();
  VZInterface::sharedInstance()->setNetworkType(0);
}

// Runs after the window is visible. Keys come from the build settings, and one that isn't set is
// passed on as an empty string.
void AppDelegate::registerAndInitialize(kit::Application& application, const nlohmann::json& launchOptions) {
  (void)application;
  auto keyboard = lq::KeyboardManager::sharedManager();
  keyboard->setEnable(true);
  keyboard->setShouldResignOnTouchOutside(true);
  keyboard->setShouldToolbarUsesTextFieldTintColor(true);
  keyboard->setEnableAutoToolbar(true);

  const std::string analyticsKey = buildSetting("umeng_app_key");
  MobClick::startWithAppkey(analyticsKey, MobClick::BATCH, std::nullopt);

  // Push messaging shares the analytics key.
  UMessage::startWithAppkey(analyticsKey, launchOptions);
  // Turns off the SDK's own alert for a push that arrives while the application is open.
  UMessage::setAutoAlert(false);
  UMessage::registerForRemoteNotifications();

  WXApi::registerApp(buildSetting("wechat_app_id"));
  WeiboSDK::registerApp(buildSetting("weibo_app_key"));

  // Read their resources now, ahead of the first request.
  VZApiParser::sharedInstance();
  VZCityParse::sharedInstance();

  MobClick::setLogEnabled(false);

  Fabric::with({Crashlytics::sharedInstance()});
  Crashlytics::startWithAPIKey(buildSetting("crashlytics_api_key"));

  // The chat library's interface part and its client are started separately, both with the same
  // key.
  const std::string imKey = buildSetting("rongcloud_app_key");
  RCIM::sharedRCIM()->initWithAppKey(imKey);
  RCIMClient::sharedRCIMClient()->initWithAppKey(imKey);

  auto rating = lq::RatingPrompt::sharedInstance();
  rating->setAppId(buildSetting("app_store_id"));
  rating->setDaysUntilPrompt(0);
  rating->setUsesUntilPrompt(2);
  rating->setSignificantEventsUntilPrompt(-1);
  rating->setTimeBeforeReminding(15);
  rating->setDebug(false);
  // Comes last so that this launch is counted under the limits set above, such as 0 days and 2
  // uses.
  rating->appLaunched(true);
}

// Goes on to ask the system for a push token without looking at which settings the user allowed;
// the answer arrives in one of the two methods below.
void AppDelegate::didRegisterUserNotificationSettings(kit::Application& application,
                                                      const kit::UserNotificationSettings& settings) {
  (void)settings;
  application.setApplicationIconBadgeNumber(0);
  application.cancelAllLocalNotifications();
  application.registerForRemoteNotifications();
}

// The token is kept in two forms: the application object gets the printed one, "<01020304 ab>",
// while the chat client and the stored defaults get the bare digits, "01020304ab".
void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(kit::Application& application,
                                                                   const std::vector<uint8_t>& token) {
  const std::string printed = printedToken(token);
  application.setDeviceToken(printed);
  RCIMClient::sharedRCIMClient()->setDeviceToken(withoutAll(printed, {'<', '>', ' '}));
  std::string stored = printed;
  // Each bracket is removed only if it is there, and the empty test keeps front and back from
  // being called on an empty string.
  if (!stored.empty() && stored.front() == '<') stored.erase(0, 1);
  if (!stored.empty() && stored.back() == '>') stored.pop_back();
  kit::UserDefaults::standard().setString("deviceToken", withoutAll(stored, {' '}));
}

// A failed registration changes nothing, so a token stored at an earlier launch stays in the
// defaults.
void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(kit::Application&, const kit::Error&) {}

// Each return to the foreground clears the badge and the local notifications, then tells observers
// that the application is active.
void AppDelegate::applicationDidBecomeActive(kit::Application& application) {
  application.setApplicationIconBadgeNumber(0);
  application.cancelAllLocalNotifications();
  kit::NotificationCenter::defaultCenter().post("AppBecomeActiveSuccessNotificationName");
  MobClick::event("enter_preparepage");
  FBSDKAppEvents::activateApp();
}

void AppDelegate::applicationWillResignActive(kit::Application&) {}
void AppDelegate::applicationDidEnterBackground(kit::Application&) {}
void AppDelegate::applicationWillEnterForeground(kit::Application&) {}
void AppDelegate::applicationWillTerminate(kit::Application&) {}

void AppDelegate::applicationDidReceiveMemoryWarning(kit::Application&) {
  // Free memory only: the pictures held in memory go; the image cache trims its disk by itself
  // on the warning (on its own queue, once per warning); offline answers and other stored state
  // stay.
  lq::ImageCache::sharedImageCache()->clearMemory();
}

// Status 0 means no network, and it alone brings up the alert. Without a session or network model
// nothing is shown.
void AppDelegate::didNetworkChange() {
  auto model = gdm_ ? gdm_->networkModel() : nullptr;
  if (!model || model->networkStatus() != 0) return;
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("提示", "当前网络不可用，请检查网络设置", {}, std::string("确定"), {});
  alert->show();
}

// The delegate keeps no copy: getter and setter both go to the application object, which
// didRegisterForRemoteNotificationsWithDeviceToken fills with the printed form.
const std::string& AppDelegate::deviceToken() const {
  return kit::Application::sharedApplication().deviceToken();
}

void AppDelegate::setDeviceToken(const std::string& token) {
  kit::Application::sharedApplication().setDeviceToken(token);
}

// Before launch has made window_, the system's key window stands in.
std::shared_ptr<kit::Window> AppDelegate::mainWindow() const {
  return window_ ? window_ : kit::Window::keyWindow();
}

// Gives each tab screen its own navigation controller, so each tab keeps its own stack of pages,
// and puts them under the tab bar as the window's root.
void AppDelegate::initializeRootViewController() {
  auto load = [](const std::string& base) { return vzscreenscale::scaledResource(base); };
  // Row i holds the normal and selected pictures of screen i, so the rows must stay in the order
  // of VZRoutes::tabScreens.
  static const char* const kImages[5][2] = {{"3tagTabHomeNormal", "3tagTabHomeSelected"},
                                            {"3tagTabPicNormal", "3tagTabPicSelected"},
                                            {"3tagTabShowNormal", "3tagTabShowSelected"},
                                            {"3tagTabFindNormal", "3tagTabFindSelected"},
                                            {"3tagTabMeNormal", "3tagTabMeSelected"}};

  auto screens = VZRoutes::tabScreens();
  std::vector<std::shared_ptr<kit::ViewController>> tabs;
  std::vector<TesselTabImages> images;
  // The limit of 5 matches the rows of kImages and keeps a longer screen list from reading past
  // them; with fewer screens there are just fewer tabs.
  for (size_t i = 0; i < screens.size() && i < 5; ++i) {
    auto nav = kit::make<CustomNavigationCtlViewController>();
    nav->initWithRootViewController(screens[i]);
    tabs.push_back(nav);
    images.push_back({{"Default", load(kImages[i][0])}, {"Seleted", load(kImages[i][1])}});
  }
  tesseltabBarController_ = kit::make<TesselTabBarController>();
  tesseltabBarController_->initWithViewControllers(tabs, images);
  // Passed weakly, because this object owns the tab bar controller and a strong pointer back would
  // keep both alive.
  tesseltabBarController_->setDelegate(weakSelf<AppDelegate>());
  tesseltabBarController_->setTabBarTransparent(true);
  window_->setRootViewController(tesseltabBarController_);
}
