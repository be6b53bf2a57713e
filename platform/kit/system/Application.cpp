/*
 * Plays the system's part towards the application's delegate. The inject methods turn outside
 * events into delegate calls, several of them followed by a notification, while the two
 * registration methods answer the delegate from a task on the main loop. URL schemes are looked up
 * in three places: the built-in ones, those set as installed and those with a handler. Launch
 * first clears away unfinished writes, and going to the background or terminating ends with the
 * user defaults being written.
 */
#include "kit/system/Application.h"

#include <nlohmann/json.hpp>
#include <random>

#include "kit/core/Log.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Keychain.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/UserDefaults.h"
#include "kit/web/URLRequest.h"

namespace kit {

namespace {

const std::set<std::string>& builtInSchemes() {
  static const std::set<std::string> s = {"http", "https", "tel", "sms", "mailto", "app-settings"};
  return s;
}

std::string makeUuid() {
  std::random_device rd;
  std::mt19937_64 gen(rd());
  uint64_t hi = gen(), lo = gen();
  // Replaces the top four bits of the third group by 4: low bits 0xABCD become 0x4BCD.
  hi = (hi & ~0xF000ULL) | 0x4000ULL;                         // version 4
  // Sets the two highest bits to 10, so the fourth group begins with 8, 9, A or B: a top byte 0xFF
  // becomes 0xBF.
  lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant 10
  char buf[40];
  // Comes to 36 characters, 32 digits and 4 hyphens, which fits the 40 bytes with the closing NUL;
  // advertisingIdentifier() checks a stored identifier by this length.
  snprintf(buf, sizeof buf, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(hi >> 32),
           static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
           static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
  return buf;
}

// A static null, so that userInfo() can return a reference that stays valid when an activity
// carries no dictionary.
const nlohmann::json& nullJson() {
  static const nlohmann::json n;
  return n;
}

}  // namespace

const nlohmann::json& UserActivity::userInfo() const {
  return userInfoPtr ? *userInfoPtr : nullJson();
}

Application& Application::sharedApplication() {
  return *Singleton<Application>::get([] {
    auto app = std::shared_ptr<Application>(new Application());
    // The device token handed to the delegate until setRemoteNotificationTokenForTests() puts
    // another in its place.
    app->token_ = {0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f, 0x70, 0x81, 0x92, 0xa3, 0xb4, 0xc5, 0xd6, 0xe7, 0xf8, 0x09,
                   0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f, 0x70, 0x81, 0x92, 0xa3, 0xb4, 0xc5, 0xd6, 0xe7, 0xf8, 0x09};
    return app;
  });
}

void Application::resetForTests() {
  Singleton<Application>::reset();
}

bool Application::canOpenURL(const std::string& url) const {
  auto scheme = urlScheme(url);
  if (scheme.empty()) return false;
  return builtInSchemes().count(scheme) > 0 || schemes_.count(scheme) > 0 || others_.count(scheme) > 0;
}

void Application::setOtherApplication(const std::string& scheme, std::function<void(const std::string&)> open) {
  // Scheme names are kept in lower case here and in setInstalledSchemesForTests(), as the built-in
  // ones are written, so the case they are given in does not matter.
  std::string lowered = scheme;
  for (auto& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (open) {
    others_[lowered] = std::move(open);
  } else {
    // An empty function takes the handler away again.
    others_.erase(lowered);
  }
}

bool Application::openURL(const std::string& url) {
  if (!canOpenURL(url)) return false;
  // Every accepted address is recorded, also one whose scheme has no handler and for which nothing
  // more happens.
  opened_.push_back(url);
  if (auto other = others_.find(urlScheme(url)); other != others_.end())
    RunLoop::main().post([open = other->second, url] { open(url); });
  return true;
}

void Application::setInstalledSchemesForTests(std::set<std::string> schemes) {
  schemes_.clear();
  // Taken by value, since the elements of a set are const and cannot be lowered in place.
  for (auto s : schemes) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    schemes_.insert(s);
  }
}

void Application::registerUserNotificationSettings(const UserNotificationSettings& settings) {
  // The answer comes on a turn of the main loop, not inside this call. The delegate is looked up
  // when the task runs, so one set in the meantime gets it.
  RunLoop::main().post([settings] {
    auto& app = sharedApplication();
    if (auto d = app.delegate()) d->didRegisterUserNotificationSettings(app, settings);
  });
}

void Application::registerForRemoteNotifications() {
  RunLoop::main().post([] {
    auto& app = sharedApplication();
    auto d = app.delegate();
    // Success or failure is decided when the task runs, so an error set after the call but before
    // that turn still counts. The registered state is updated before the delegate is called and
    // thus already holds when it asks.
    if (app.tokenError_) {
      app.registered_ = false;
      if (d) d->didFailToRegisterForRemoteNotificationsWithError(app, *app.tokenError_);
      return;
    }
    app.registered_ = true;
    if (d) d->didRegisterForRemoteNotificationsWithDeviceToken(app, app.token_);
  });
}

void Application::setRemoteNotificationTokenForTests(std::vector<uint8_t> token) {
  token_ = std::move(token);
}
void Application::setRemoteNotificationErrorForTests(std::optional<Error> error) {
  tokenError_ = std::move(error);
}

void Application::scheduleLocalNotification(const LocalNotification& notification) {
  local_.push_back(notification);
}

std::string Application::advertisingIdentifier() const {
  // With tracking off the all-zero identifier is answered and the stored one is neither read nor
  // changed, so it comes back when tracking is turned on again.
  if (!trackingEnabled_) return "00000000-0000-0000-0000-000000000000";
  std::string path = fs::join(Sandbox::library(), "advertising_identifier");
  // A stored text of any other length is not used; a new identifier is made and written in its
  // place.
  if (auto stored = fs::readFile(path); stored && stored->size() == 36) return *stored;
  std::string id = makeUuid();
  fs::createDirectory(Sandbox::library());
  fs::writeFileAtomic(path, id);
  return id;
}

bool Application::injectLaunch(const nlohmann::json& launchOptions) {
  // A launch begins without what writes killed part-way left in the application's own folders
  // (the sandbox's, the keychain's and the photo library's): the stores write a temporary file
  // and rename it, and nothing writes yet.
  size_t removed = 0;
  for (const auto& folder : {Sandbox::documents(), Sandbox::library(), Sandbox::tmp(),
                             fs::deletingLastPathComponent(Keychain::shared().filePath()), PhotoLibrary::folder()})
    removed += fs::removeLeftOverWrites(folder);
  if (removed > 0) logInfo("removed " + std::to_string(removed) + " files left by writes that did not end");
  auto d = delegate_;
  // Without a delegate nobody can refuse the launch, so it counts as accepted.
  return d ? d->didFinishLaunchingWithOptions(*this, launchOptions) : true;
}

void Application::injectDidBecomeActive() {
  // The delegate hears of the change first, the observers of the notification after it; the other
  // state changes below keep this order.
  if (auto d = delegate_) d->applicationDidBecomeActive(*this);
  NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification, {}, this);
}

void Application::injectWillResignActive() {
  if (auto d = delegate_) d->applicationWillResignActive(*this);
  NotificationCenter::defaultCenter().post(kApplicationWillResignActiveNotification, {}, this);
}

void Application::injectDidEnterBackground() {
  if (auto d = delegate_) d->applicationDidEnterBackground(*this);
  NotificationCenter::defaultCenter().post(kApplicationDidEnterBackgroundNotification, {}, this);
  // An application in the background may be ended without a word: what it changed is written now.
  UserDefaults::standard().synchronize();
}

void Application::injectWillEnterForeground() {
  if (auto d = delegate_) d->applicationWillEnterForeground(*this);
  NotificationCenter::defaultCenter().post(kApplicationWillEnterForegroundNotification, {}, this);
}

void Application::injectWillTerminate() {
  if (auto d = delegate_) d->applicationWillTerminate(*this);
  // After the delegate's call, so that what it changes in its last moments is written too, without
  // waiting for another turn of the main loop.
  UserDefaults::standard().synchronize();
}

void Application::injectMemoryWarning() {
  if (auto d = delegate_) d->applicationDidReceiveMemoryWarning(*this);
  NotificationCenter::defaultCenter().post(kApplicationDidReceiveMemoryWarningNotification, {}, this);
}

void Application::injectRemoteNotification(const nlohmann::json& userInfo) {
  if (auto d = delegate_) d->didReceiveRemoteNotification(*this, userInfo);
}

bool Application::injectOpenURL(const std::string& url, const std::string& sourceApplication) {
  auto d = delegate_;
  if (!d) return false;
  // An answer of false is still an answer and ends the search; only when the delegate returns
  // nothing is the next method asked. If neither answers, the address counts as not handled.
  if (auto r = d->openURL(*this, url, sourceApplication, nlohmann::json())) return *r;
  if (auto r = d->handleOpenURL(*this, url)) return *r;
  return false;
}

bool Application::injectContinueUserActivity(const UserActivity& activity) {
  auto d = delegate_;
  // The delegate gets a callback that does nothing, so objects it passes back for restoring are
  // ignored.
  return d ? d->continueUserActivity(*this, activity, [](const std::vector<std::shared_ptr<void>>&) {}) : false;
}

}  // namespace kit
