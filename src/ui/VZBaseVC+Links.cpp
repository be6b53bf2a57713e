#include "ui/VZBaseVC+Links.h"

#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "album/VZUserCollectVC.h"
#include "app/AppDelegate.h"
#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "app/VZWebViewController.h"
#include "foundation/VZStringUtil.h"
#include "home/VZBannerItem.h"
#include "kit/core/Notification.h"
#include "kit/screens/TabBarController.h"
#include "kit/system/Application.h"
#include "kit/views/Window.h"
#include "lq/ImageCache.h"
#include "people/VZOtherNewestViewController.h"
#include "rongcloud/RCIM.h"
#include "rongcloud/RCIMClient.h"
#include "search/VZSearchMainController.h"
#include "service/GlobalDataModel.h"
#include "service/VZInterface.h"
#include "service/VZUserInfoItem.h"
#include "shop/VZShopProfileItem.h"
#include "shop/VZStoreDetailController.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/VZBaseVC.h"
#include "umeng/MobClick.h"

namespace vzbase {

bool isPresent(const std::optional<std::string>& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

namespace {
std::shared_ptr<TesselTabBarController> tabBarController() {
  if (auto app = AppDelegate::App(); app && app->tesseltabBarController()) return app->tesseltabBarController();
  return TesselTabBarController::root();
}
}  // namespace

std::shared_ptr<kit::ViewController> rootTabBarController() {
  return tabBarController();
}

void setTabBarButtonsEnabled(bool enabled) {
  if (auto root = tabBarController(); root && root->tabBar()) root->tabBar()->setButtonsInteractionEnabled(enabled);
}

void hidesTabBar(bool hide, bool animated) {
  if (auto root = tabBarController()) root->hidesTabBar(hide, animated);
}

void setTabBarTransparent(bool transparent) {
  if (auto root = tabBarController()) root->setTabBarTransparent(transparent);
}

std::shared_ptr<kit::ViewController> makeLoginNavigationController(const std::shared_ptr<kit::ViewController>& root) {
  auto nav = kit::make<CustomNavigationCtlViewController>();
  nav->initWithRootViewController(root);
  return nav;
}

std::optional<std::pair<std::string, std::string>> linkQuery(const std::string& detail) {
  auto question = detail.find('?');
  auto equals = detail.find('=');
  if (question == std::string::npos || equals == std::string::npos || equals < question) return std::nullopt;
  return std::make_pair(detail.substr(question + 1, equals - question - 1), detail.substr(equals + 1));
}

int64_t leadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Saturates at the ends of the 64-bit range, as the platform's reading does.
  uint64_t value = 0;
  const uint64_t limit =
      negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1 : uint64_t(std::numeric_limits<int64_t>::max());
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    uint64_t digit = uint64_t(text[i] - '0');
    if (value > (limit - digit) / 10) {
      value = limit;
      break;
    }
    value = value * 10 + digit;
  }
  if (negative) return value == limit ? std::numeric_limits<int64_t>::min() : -int64_t(value);
  return int64_t(value);
}

namespace {

void logEvent(const std::string& event, const std::string& key, const std::string& value) {
  MobClick::event(event, {{key, value}});
}

std::shared_ptr<kit::ViewController> linkTarget(const std::string& detail) {
  auto query = linkQuery(detail);
  if (!query) return nullptr;
  const auto& [key, value] = *query;
  if (key == "user") {
    auto page = kit::make<VZOtherNewestViewController>();
    page->initWithShowBackButton(true);
    auto user = kit::make<VZUserInfoItem>();
    user->user_id = leadingInteger(value);
    page->setOtherUserInforItem(user);
    return page;
  }
  if (key == "collect") {
    auto page = kit::make<VZUserCollectVC>();
    page->initWithShowBackButton(true);
    page->setCollectId(value);
    return page;
  }
  if (key == "store") {
    auto page = kit::make<VZStoreDetailController>();
    page->initWithShowBackButton(true);
    auto shop = kit::make<VZShopProfileItem>();
    shop->store_id = leadingInteger(value);
    page->setDistanceItem(shop);
    return page;
  }
  if (key == "post") {
    auto page = kit::make<VZDetailImageTextViewController>();
    page->initWithShowBackButton(true);
    page->setJumpId(value);
    page->setIsShowTabbar(true);
    return page;
  }
  if (key == "search") {
    auto page = kit::make<VZSearchMainController>();
    page->initWithShowBackButton(true);
    page->setSearchText(value);
    page->setType(0);
    return page;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<kit::ViewController> bannerTarget(const std::shared_ptr<kit::Object>& object) {
  auto banner = std::dynamic_pointer_cast<VZBannerItem>(object);
  if (!banner) return nullptr;
  bool titled = isPresent(banner->title);
  if (titled) logEvent("enter_imageText", "imageTitle", *banner->title);
  const std::string type = banner->banner_type.value_or("");
  if (type == "link_1") {
    auto page = kit::make<VZWebViewController>();
    page->initWithShowBackButton(true);
    page->setShowShare(true);
    page->setUrl(banner->detail);
    page->setIsPresent(false);
    if (titled) page->setBaseTitle(banner->title);
    return page;
  }
  if (type == "link_2") return linkTarget(banner->detail.value_or(""));
  auto page = kit::make<VZDetailImageTextViewController>();
  page->initWithShowBackButton(true);
  page->setJumpId(banner->jump_id ? std::to_string(*banner->jump_id) : std::string("(null)"));
  if (titled) {
    logEvent("click_activity", "activityName", *banner->title);
    page->setBaseTitle(banner->title);
  }
  return page;
}

void connectIM(const GlobalDataModel& session) {
  std::string portrait;
  if (isPresent(session.userImage())) {
    portrait =
        VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("") + *session.userImage() + "_150_150";
  }
  auto user = kit::make<RCUserInfo>();
  user->initWithUserId("s" + session.userId().value_or("(null)"), session.userNick().value_or(""), portrait);
  RCIMClient::sharedRCIMClient()->setCurrentUserInfo(user);
  RCIM::sharedRCIM()->connectWithToken(
      session.user_token().value_or(""), [](const std::string&) {}, [](int) {}, [] {});
}

void announceMessages(const nlohmann::json& response) {
  if (!response.is_object() || !response.contains("content") || !response["content"].is_object()) return;
  const auto& content = response["content"];
  auto count = [&content](const char* key) -> int64_t {
    if (!content.contains(key)) return 0;
    const auto& v = content[key];
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number()) return static_cast<int64_t>(v.get<double>());
    if (v.is_string()) return leadingInteger(v.get<std::string>());
    return 0;
  };
  int64_t com = count("com_status"), like = count("like_status"), msg = count("msg_status");
  if (com == 0 && like == 0 && msg == 0) return;
  kit::NotificationCenter::defaultCenter().post("UserHasMessageNotificationName", {},
                                                nlohmann::json{{"messageCount", com + like + msg}});
}

void freeImageMemory() {
  lq::ImageCache::sharedImageCache()->clearMemory();
}

}  // namespace vzbase
