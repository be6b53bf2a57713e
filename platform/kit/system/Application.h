#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/core/Changes.h"
#include "kit/core/Error.h"

namespace kit {

class Application;

// Application-wide notifications, named as the platform names them.
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
// Launch-option key of a remote-notification payload.
inline constexpr const char* kApplicationLaunchOptionsRemoteNotificationKey =
    "UIApplicationLaunchOptionsRemoteNotificationKey";
// The settings page of the application, as the platform spells its address.
inline constexpr const char* kApplicationOpenSettingsURLString = "app-settings:";
// Key of a Spotlight item's identifier in a continued user activity's user info.
inline constexpr const char* kSearchableItemActivityIdentifier = "kCSSearchableItemActivityIdentifier";
inline constexpr const char* kSearchableItemActionType = "com.apple.corespotlightitem";

// A local notification the application schedules.
struct LocalNotification {
  double fireDate = 0;  // on Clock::date()
  std::string alertBody;
  std::string alertAction;
  std::string soundName;
  int64_t applicationIconBadgeNumber = 0;
};

// A user activity handed over to the application (a tapped Spotlight result ...).
struct UserActivity {
  std::string activityType;
  std::shared_ptr<const nlohmann::json> userInfoPtr;
  const nlohmann::json& userInfo() const;
};

struct UserNotificationSettings {
  unsigned types = 0;  // badge 1, sound 2, alert 4
};

// The application delegate. Every operation has a default that does nothing; tests and the
// desktop host deliver the events through Application's inject… operations.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual bool didFinishLaunchingWithOptions(Application&, const nlohmann::json& /*launchOptions*/) { return true; }
  virtual void applicationDidBecomeActive(Application&) {}
  virtual void applicationWillResignActive(Application&) {}
  virtual void applicationDidEnterBackground(Application&) {}
  virtual void applicationWillEnterForeground(Application&) {}
  virtual void applicationWillTerminate(Application&) {}
  virtual void applicationDidReceiveMemoryWarning(Application&) {}
  virtual void didRegisterUserNotificationSettings(Application&, const UserNotificationSettings&) {}
  virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::vector<uint8_t>& /*token*/) {}
  virtual void didFailToRegisterForRemoteNotificationsWithError(Application&, const Error&) {}
  virtual void didReceiveRemoteNotification(Application&, const nlohmann::json& /*userInfo*/) {}
  virtual void didReceiveLocalNotification(Application&, const LocalNotification&) {}
  // The older link entry; nullopt: not implemented (the newer entry is tried).
  virtual std::optional<bool> handleOpenURL(Application&, const std::string& /*url*/) { return std::nullopt; }
  virtual std::optional<bool> openURL(Application&, const std::string& /*url*/,
                                      const std::string& /*sourceApplication*/, const nlohmann::json& /*annotation*/) {
    return std::nullopt;
  }
  virtual bool continueUserActivity(Application&, const UserActivity&,
                                    std::function<void(const std::vector<std::shared_ptr<void>>&)> /*restoration*/) {
    return false;
  }
};

// The application object: one per process (reset between tests).
class Application {
 public:
  static Application& sharedApplication();

  std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

  // Links to other applications. An address opens when its scheme is installed
  // ("http", "https", "tel", "sms", "mailto" and the settings page always are).
  bool canOpenURL(const std::string& url) const;
  bool openURL(const std::string& url);
  void setInstalledSchemesForTests(std::set<std::string> schemes);
  const std::vector<std::string>& openedURLsForTests() const { return opened_; }
  // Another application of the phone, as the desktop host lends it: a link of the scheme opens
  // and is handed to `open` on the next turn of the main loop, as the other application takes it
  // over. A null handler takes the application away again.
  void setOtherApplication(const std::string& scheme, std::function<void(const std::string& url)> open);

  int64_t applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(int64_t n) { badge_ = n; }
  bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
  void setNetworkActivityIndicatorVisible(bool v) { networkActivity_ = v, changes::note(); }
  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden, changes::note(); }
  int64_t statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(int64_t style) { statusBarStyle_ = style, changes::note(); }
  // The interface's orientation as the status bar shows it (portrait: 1; the platform's numbers).
  int64_t statusBarOrientation() const { return statusBarOrientation_; }
  void setStatusBarOrientationForTests(int64_t o) { statusBarOrientation_ = o; }
  bool applicationSupportsShakeToEdit() const { return shakeToEdit_; }
  void setApplicationSupportsShakeToEdit(bool s) { shakeToEdit_ = s; }
  bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
  void setIdleTimerDisabled(bool v) { idleTimerDisabled_ = v; }

  // Notifications. Registration answers the delegate on the next turn of the main loop with the
  // device token set by setRemoteNotificationTokenForTests (a fixed one by default), or with the
  // error set there.
  void registerUserNotificationSettings(const UserNotificationSettings& settings);
  void registerForRemoteNotifications();
  bool isRegisteredForRemoteNotifications() const { return registered_; }
  void setRemoteNotificationTokenForTests(std::vector<uint8_t> token);
  void setRemoteNotificationErrorForTests(std::optional<Error> error);
  // The push token as the application delegate recorded it when registration answered (its
  // printed form); empty before. Any part of the application reads it here.
  const std::string& deviceToken() const { return deviceToken_; }
  void setDeviceToken(std::string token) { deviceToken_ = std::move(token); }
  void scheduleLocalNotification(const LocalNotification& notification);
  void cancelAllLocalNotifications() { local_.clear(); }
  const std::vector<LocalNotification>& scheduledLocalNotifications() const { return local_; }

  // The advertising identifier: an upper-case UUID made once and kept in the sandbox.
  std::string advertisingIdentifier() const;
  bool isAdvertisingTrackingEnabled() const { return trackingEnabled_; }
  void setAdvertisingTrackingEnabledForTests(bool v) { trackingEnabled_ = v; }

  // Events from the system, delivered to the delegate (and, where the platform does, posted as
  // notifications). Tests and the desktop host call these.
  bool injectLaunch(const nlohmann::json& launchOptions);
  void injectDidBecomeActive();
  void injectWillResignActive();
  void injectDidEnterBackground();
  void injectWillEnterForeground();
  void injectWillTerminate();
  // The delegate first, then kApplicationDidReceiveMemoryWarningNotification (which screens observe).
  void injectMemoryWarning();
  void injectRemoteNotification(const nlohmann::json& userInfo);
  // The newer entry when the delegate answers it, else the older one; false when neither does.
  bool injectOpenURL(const std::string& url, const std::string& sourceApplication = {});
  bool injectContinueUserActivity(const UserActivity& activity);

  static void resetForTests();

 private:
  Application() = default;
  std::shared_ptr<ApplicationDelegate> delegate_;
  std::set<std::string> schemes_;
  std::map<std::string, std::function<void(const std::string&)>> others_;
  std::vector<std::string> opened_;
  int64_t badge_ = 0;
  bool networkActivity_ = false;
  int64_t statusBarOrientation_ = 1;
  bool shakeToEdit_ = true;
  bool statusBarHidden_ = false;
  int64_t statusBarStyle_ = 0;
  bool idleTimerDisabled_ = false;
  bool registered_ = false;
  std::vector<uint8_t> token_;
  std::optional<Error> tokenError_;
  std::string deviceToken_;
  std::vector<LocalNotification> local_;
  bool trackingEnabled_ = true;
};

}  // namespace kit
