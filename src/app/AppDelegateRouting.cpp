// The application delegate's routing of push payloads, links and Spotlight results.
#include <nlohmann/json.hpp>

#include "alipay/AlipaySDK.h"
#include "app/AppDelegate.h"
#include "app/CustomNavigationCtlViewController.h"
#include "facebook/FBSDKCoreKit.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/stores/Settings.h"
#include "kit/text/Text.h"
#include "kit/web/URLRequest.h"
#include "lq/Convert.h"
#include "pay/VZPayModel.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZSnsModel.h"
#include "tencent/QQApiInterface.h"
#include "tencent/TencentOAuth.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZAlbumRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "ui/routes/VZWalletRoutes.h"
#include "umeng/UMessage.h"
#include "weibo/WeiboSDK.h"

namespace {

// Seconds between a push payload's arrival and its routing.
constexpr double kPushDelay = 0.5;
constexpr double kAfterTabChangeDelay = 0.4;
constexpr const char* kOpenExternal = "ApplicationOpenExternal";
constexpr const char* kRouteAfterTabChange = "routeAfterTabChange";

// A payload value as "%@" prints it.
std::string printed(const nlohmann::json& v) {
  return v.is_null() ? "<null>" : lq::convert::describe(v);
}

// Splits at each separator and keeps empty parts, so the result has at least one part even for an
// empty text. pushToDetail relies on this when it reads parts[0] without a check. Example:
// "subscribe_12_7" gives "subscribe", "12" and "7".
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(sep, start);
    if (at == std::string::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// Asks the shared sharing model for one SDK's delegate interface. The cast gives null when the
// model does not implement that interface.
template <class D>
std::shared_ptr<D> snsDelegate() {
  return std::dynamic_pointer_cast<D>(VZSnsModel::shareInstance());
}

}  // namespace

// ---- Push payloads ----

void AppDelegate::handleNotificationsForApplication(kit::Application&, const nlohmann::json& payload) {
  // The payload is captured by value because the caller's reference may be gone when the delayed
  // call runs. Nothing cancels an earlier call here, so two payloads arriving close together are
  // both routed, in turn.
  kit::RunLoop::main().performAfter(
      kPushDelay, kit::guard(weakSelf<AppDelegate>(), [this, payload] { handleAPNSNotification(payload); }), this,
      "handleAPNSNotification");
}

void AppDelegate::didReceiveRemoteNotification(kit::Application& application, const nlohmann::json& userInfo) {
  UMessage::didReceiveRemoteNotification(userInfo);
  handleNotificationsForApplication(application, userInfo);
  application.setApplicationIconBadgeNumber(0);
  application.cancelAllLocalNotifications();
}

// True while the centre tab is selected. Routes must not push then; they stay stored until a tab
// change brings another tab forward.
bool AppDelegate::publishTabOnScreen() const {
  return tesseltabBarController_ && tesseltabBarController_->selectedIndex() == TesselTabBarController::kCentreTab;
}

void AppDelegate::handleAPNSNotification(const nlohmann::json& payload) {
  // A newer payload replaces one still waiting.
  apns_info_ = std::make_unique<nlohmann::json>(payload);
  // The payload is stored before this check because the early return leaves it for the delayed
  // call in didSelectViewController to pick up.
  if (publishTabOnScreen()) {
    // The publishing screen closes and selects the previous tab; the route runs after that change.
    kit::NotificationCenter::defaultCenter().post(kOpenExternal);
    return;
  }
  // Passes the caller's payload and not *apns_info_, since jumpToAPNSController resets that member
  // before it returns.
  jumpToAPNSController(payload);
}

void AppDelegate::jumpToAPNSController(const nlohmann::json& payload) {
  if (payload.is_null()) return;
  // A route needs the current tab to be a CustomNavigationCtlViewController and the payload to be
  // an object. Otherwise nothing opens, and the waiting payload is still dropped at the end.
  auto current = currentTabController();
  if (std::dynamic_pointer_cast<CustomNavigationCtlViewController>(current) && payload.is_object()) {
    // The first routing key present decides, whatever its value.
    static const char* const kKeys[] = {"t", "c", "u", "m", "bp", "w"};
    // Precedence follows the order of kKeys, not the order in the payload. With
    // {"u":"15","t":"207"} the key is "t", so tutorial "207" opens and "u" is not looked at.
    std::string key;
    for (const char* k : kKeys) {
      if (payload.contains(k)) {
        key = k;
        break;
      }
    }
    // Without a data model the user counts as logged out, so "m" and "bp" open nothing.
    const bool loggedIn = gdm_ && gdm_->isLogin();
    if (key == "t" || key == "c") {
      std::string text = printed(payload[key]);
      // An id shorter than two characters opens nothing: "7" is ignored, "42" is accepted.
      if (kit::text::length(text) >= 2) {
        pushOnCurrentTab(key == "t" ? VZRoutes::tutorial(text) : VZRoutes::album(text));
      }
    } else if (key == "u") {
      const auto& v = payload[key];
      // Unlike "t" and "c", this key must hold a JSON string; a number is ignored and not
      // converted.
      if (v.is_string() && kit::text::length(v.get<std::string>()) >= 2) {
        pushOnCurrentTab(VZRoutes::userPage(v.get<std::string>()));
      }
    } else if (key == "m") {
      if (loggedIn) pushOnCurrentTab(VZRoutes::messageList());
    } else if (key == "bp") {
      if (loggedIn) {
        // This screen is presented modally in a navigation controller of its own, so it goes
        // through the tab's controller and not through pushOnCurrentTab.
        auto nav = std::dynamic_pointer_cast<kit::NavigationController>(current);
        auto screen = VZRoutes::setPayPassword(weakSelf<AppDelegate>());
        if (nav && screen) {
          auto wrapper = kit::make<CustomNavigationCtlViewController>();
          wrapper->initWithRootViewController(screen);
          nav->presentViewController(wrapper, true);
        }
      }
    } else if (key == "w") {
      pushOnCurrentTab(VZRoutes::webPage(printed(payload[key])));
    }
  }
  // The payload is dropped once decided, whether or not it opened anything.
  apns_info_.reset();
}

// ---- Spotlight ----

bool AppDelegate::continueUserActivity(kit::Application&, const kit::UserActivity& activity,
                                       std::function<void(const std::vector<std::shared_ptr<void>>&)>) {
  const auto& info = activity.userInfo();
  if (info.is_object()) {
    auto it = info.find(kit::kSearchableItemActivityIdentifier);
    if (it != info.end() && it->is_string()) {
      // Stored before routing, so that the identifier survives when the publish tab is on screen
      // and the route has to wait.
      spotlightIdentifers_ = it->get<std::string>();
      spotlightToDetail(*spotlightIdentifers_);
    }
  }
  // The activity is reported as handled even when it carried no usable identifier.
  return true;
}

void AppDelegate::spotlightToDetail(const std::string& identifier) {
  if (publishTabOnScreen()) {
    kit::NotificationCenter::defaultCenter().post(kOpenExternal);
    return;
  }
  // The string converts to a temporary optional, which is a copy. That matters because the
  // argument can refer to the text inside spotlightIdentifers_, which pushToDetail resets.
  pushToDetail(identifier);
}

void AppDelegate::pushToDetail(const std::optional<std::string>& identifier) {
  if (!identifier) return;
  auto parts = split(*identifier, '_');
  // Identifiers with too few parts open nothing.
  if (parts[0] == "subscribe" && parts.size() >= 3) {
    // The parts follow the identifier built in CoreSpotlightData.cpp: goods id first, then store
    // id. "subscribe_12_7" opens goods "12" of store "7".
    pushOnCurrentTab(VZRoutes::goods(parts[1], parts[2]));
  }
  if (parts[0] == "course" && parts.size() >= 2) {
    pushOnCurrentTab(VZRoutes::tutorial(parts[1]));
  }
  // This must stay last: the delayed call passes spotlightIdentifers_ itself by reference, so an
  // earlier reset would empty the argument while it is still being read.
  spotlightIdentifers_.reset();
}

// ---- Tab changes ----

void AppDelegate::didSelectViewController(TesselTabBarController& tabBarController, kit::ViewController&) {
  // Index 4 is the last of the five tabs, the Me screen in AppDelegateScreens::tabScreens.
  if (tabBarController.selectedIndex() == 4) {
    kit::NotificationCenter::defaultCenter().post("UserClickMemberCenterSuccessName");
  }
  // A waiting route runs 0.4 s after the latest tab change. It runs once: a later change
  // restarts the wait instead of scheduling a second copy, and it takes the route waiting when
  // it fires (a newer route has replaced an older one). While the publish tab is back on screen
  // it keeps waiting.
  auto& loop = kit::RunLoop::main();
  loop.cancelPerforms(this, kRouteAfterTabChange);
  loop.performAfter(kAfterTabChangeDelay,
                    kit::guard(weakSelf<AppDelegate>(),
                               [this] {
                                 // Both waiting routes are left in place here; the next tab change
                                 // schedules another try.
                                 if (publishTabOnScreen()) return;
                                 // The Spotlight route runs before the push route. With no
                                 // identifier waiting this call returns at once.
                                 pushToDetail(spotlightIdentifers_);
                                 if (apns_info_) {
                                   // A copy is needed because jumpToAPNSController resets
                                   // apns_info_ and would otherwise destroy the payload it was
                                   // given.
                                   nlohmann::json payload = *apns_info_;
                                   jumpToAPNSController(payload);
                                 }
                               }),
                    this, kRouteAfterTabChange);
}

// ---- The pay-password screen's delegate ----

bool AppDelegate::clickGotoSetSecurityVC() {
  if (!tesseltabBarController_ || tesseltabBarController_->viewControllers().empty()) return true;
  // The question screen is presented from the first tab's navigation controller, whichever tab is
  // selected. Each path returns true, including those that present nothing.
  auto home = std::dynamic_pointer_cast<kit::NavigationController>(tesseltabBarController_->viewControllers()[0]);
  auto screen = VZRoutes::setSecurityQuestion();
  if (!home || !screen) return true;
  auto wrapper = kit::make<CustomNavigationCtlViewController>();
  wrapper->initWithRootViewController(screen);
  home->presentViewController(wrapper, true);
  return true;
}

// ---- Links ----

std::optional<bool> AppDelegate::handleOpenURL(kit::Application&, const std::string& url) {
  // Each SDK is offered the link in turn and the first to accept it ends the search. The last
  // one's answer is returned as it is.
  if (WXApi::handleOpenURL(url, snsDelegate<WXApiDelegate>())) return true;
  if (QQApiInterface::handleOpenURL(url, snsDelegate<QQApiInterfaceDelegate>())) return true;
  if (WeiboSDK::handleOpenURL(url, snsDelegate<WeiboSDKDelegate>())) return true;
  return TencentOAuth::HandleOpenURL(url);
}

std::optional<bool> AppDelegate::openURL(kit::Application& application, const std::string& url,
                                         const std::string& sourceApplication, const nlohmann::json& annotation) {
  // The host is tested before the scheme, so payment and authorisation answers reach Alipay
  // whatever scheme the link has.
  const std::string host = kit::urlHost(url);
  if (host == "safepay") {
    AlipaySDK::defaultService()->processOrderWithPaymentResult(
        url,
        kit::guard(weakSelf<AppDelegate>(), [this](const nlohmann::json& result) { alipayPaymentResult(result); }));
    return true;
  }
  if (host == "platformapi") {
    // The callback is empty: the authorisation result is not used, and the link counts as handled.
    AlipaySDK::defaultService()->processAuthResult(url, [](const nlohmann::json&) {});
    return true;
  }
  const std::string scheme = kit::urlScheme(url);
  if (!VZStringUtil::shareInstance()->isNONil(scheme)) return false;

  const std::string qqAppId = kit::Settings::shared().string("qq_app_id").value_or("");
  // The scheme must be "tencent" followed by the configured id, so id "123" matches "tencent123".
  // An empty id skips this branch, or the bare scheme "tencent" would match.
  if (!qqAppId.empty() && scheme == "tencent" + qqAppId) {
    if (QQApiInterface::handleOpenURL(url, snsDelegate<QQApiInterfaceDelegate>())) return true;
    return TencentOAuth::HandleOpenURL(url);
  }
  if (WXApi::handleOpenURL(url, snsDelegate<WXApiDelegate>())) return true;
  if (WeiboSDK::handleOpenURL(url, snsDelegate<WeiboSDKDelegate>())) return true;
  // Links that nobody above accepted end here, and the Facebook SDK's answer becomes the result.
  return FBSDKApplicationDelegate::sharedInstance()->application(application, url, sourceApplication, annotation);
}

void AppDelegate::alipayPaymentResult(const nlohmann::json& result) {
  VZPayModel::shareInstance()->reportAlipayResult(result);
}

// ---- The current tab ----

std::shared_ptr<kit::ViewController> AppDelegate::currentTabController() const {
  if (!tesseltabBarController_) return nullptr;
  const auto& tabs = tesseltabBarController_->viewControllers();
  uint64_t index = tesseltabBarController_->selectedIndex();
  return vzindex::at(tabs, index);
}

bool AppDelegate::pushOnCurrentTab(const std::shared_ptr<kit::ViewController>& screen) const {
  auto nav = std::dynamic_pointer_cast<kit::NavigationController>(currentTabController());
  // A missing screen or a tab without a navigation controller is reported as false, so callers may
  // pass a route's result unchecked.
  if (!nav || !screen) return false;
  // The tab's own stack, or the stack of a navigation controller presented over it.
  auto visible = nav->visibleViewController();
  // When the visible controller is itself a navigation controller, the push goes onto it;
  // otherwise onto the one that contains it. A modal screen outside any navigation controller
  // gives false.
  auto stack = std::dynamic_pointer_cast<kit::NavigationController>(visible);
  if (!stack && visible) stack = visible->navigationController();
  if (!stack) return false;
  stack->pushViewController(screen, true);
  return true;
}
