#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/TesselTabBarController.h"
#include "kit/Forward.h"
#include "kit/core/RunLoop.h"
#include "kit/system/Application.h"
#include "kit/views/Responder.h"
#include "ui/pay/VZSetPayPasswordVCDelegate.h"
#include "wechat/WXApi.h"

class GlobalDataModel;
class VZThemeManager;

// The application delegate: the launch sequence, the window with the root tab bar, the outside
// SDKs, the push token, activation, the network-loss alert and memory warnings; and the routing
// of push payloads, links from other applications and Spotlight results. One per process; any
// part of the application reaches it with AppDelegate::App().
class AppDelegate : public kit::Responder,
                    public kit::ApplicationDelegate,
                    public WXApiDelegate,
                    public TesselTabBarControllerDelegate,
                    public VZSetPayPasswordVCDelegate {
 public:
  AppDelegate();
  ~AppDelegate() override;

  // The application object's delegate; null when the delegate is not an AppDelegate.
  static std::shared_ptr<AppDelegate> App();

  // Application events.
  bool didFinishLaunchingWithOptions(kit::Application& application, const nlohmann::json& launchOptions) override;
  void didRegisterUserNotificationSettings(kit::Application& application,
                                           const kit::UserNotificationSettings& settings) override;
  void didRegisterForRemoteNotificationsWithDeviceToken(kit::Application& application,
                                                        const std::vector<uint8_t>& token) override;
  void didFailToRegisterForRemoteNotificationsWithError(kit::Application& application,
                                                        const kit::Error& error) override;
  void applicationDidBecomeActive(kit::Application& application) override;
  void applicationWillResignActive(kit::Application& application) override;
  void applicationDidEnterBackground(kit::Application& application) override;
  void applicationWillEnterForeground(kit::Application& application) override;
  void applicationWillTerminate(kit::Application& application) override;
  void applicationDidReceiveMemoryWarning(kit::Application& application) override;

  // Steps of the launch sequence.
  void loadGDM();
  void initializeRootViewController();
  void registerAndInitialize(kit::Application& application, const nlohmann::json& launchOptions);
  // Observer of "NetworkChangeNotificationName": the network-loss alert.
  void didNetworkChange();
  // The delegate's window, or the application's key window when there is none.
  std::shared_ptr<kit::Window> mainWindow() const;

  // Routing of pushes, links and Spotlight results.
  void handleNotificationsForApplication(kit::Application& application, const nlohmann::json& payload);
  void didReceiveRemoteNotification(kit::Application& application, const nlohmann::json& userInfo) override;
  void handleAPNSNotification(const nlohmann::json& payload);
  // A null payload does nothing.
  void jumpToAPNSController(const nlohmann::json& payload);
  std::optional<bool> handleOpenURL(kit::Application& application, const std::string& url) override;
  std::optional<bool> openURL(kit::Application& application, const std::string& url,
                              const std::string& sourceApplication, const nlohmann::json& annotation) override;
  bool continueUserActivity(kit::Application& application, const kit::UserActivity& activity,
                            std::function<void(const std::vector<std::shared_ptr<void>>&)> restoration) override;
  void spotlightToDetail(const std::string& identifier);
  // Nothing: does nothing.
  void pushToDetail(const std::optional<std::string>& identifier);
  // The root tab bar controller's delegate call after a tab change.
  void didSelectViewController(TesselTabBarController& tabBarController, kit::ViewController& viewController) override;
  // Pay-password screen: set a security question.
  bool clickGotoSetSecurityVC() override;

  // Properties.
  std::shared_ptr<kit::Window> window() const { return window_; }
  void setWindow(std::shared_ptr<kit::Window> window) { window_ = std::move(window); }
  // The push token, kept by the application object (kit::Application::deviceToken).
  const std::string& deviceToken() const;
  void setDeviceToken(const std::string& token);
  void setBaidu_id(const std::string& v) { baidu_id_ = v; }
  void setChanner_id(const std::string& v) { channer_id_ = v; }
  std::shared_ptr<TesselTabBarController> tesseltabBarController() const { return tesseltabBarController_; }
  void setTesseltabBarController(std::shared_ptr<TesselTabBarController> c) { tesseltabBarController_ = std::move(c); }
  std::shared_ptr<GlobalDataModel> gdm() const { return gdm_; }
  void setGdm(std::shared_ptr<GlobalDataModel> gdm) { gdm_ = std::move(gdm); }

  // The waiting routes (null / nullopt when none).
  const nlohmann::json* apnsInfoForTests() const { return apns_info_.get(); }
  const std::optional<std::string>& spotlightIdentifersForTests() const { return spotlightIdentifers_; }

 private:
  void alipayPaymentResult(const nlohmann::json& result);
  // The current tab's controller (viewControllers at selectedIndex), or null.
  std::shared_ptr<kit::ViewController> currentTabController() const;
  // Pushes on the navigation stack of the current tab's visible screen; false when there is none.
  bool pushOnCurrentTab(const std::shared_ptr<kit::ViewController>& screen) const;
  bool publishTabOnScreen() const;

  std::shared_ptr<VZThemeManager> themeManager_;
  std::optional<std::string> spotlightIdentifers_;
  std::unique_ptr<nlohmann::json> apns_info_;
  std::shared_ptr<kit::Window> window_;
  std::string baidu_id_;
  std::string channer_id_;
  std::shared_ptr<TesselTabBarController> tesseltabBarController_;
  std::shared_ptr<GlobalDataModel> gdm_;
};
