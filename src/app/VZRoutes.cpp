#include "ui/VZRoutes.h"

#include "account/VZActViewController.h"
#include "account/VZLoginViewController.h"
#include "account/VZRegistViewController.h"
#include "album/VZUserCollectVC.h"
#include "app/AppDelegate.h"
#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "app/VZWebViewController.h"
#include "chat/VZChatViewController.h"
#include "deal/VZVoucherController.h"
#include "evaluation/VZEditEvaluateController.h"
#include "feed/VZFindVC.h"
#include "feed/VZPrettyPicturesVC.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "home/VZHomeVC.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "me/VZMeVC.h"
#include "order/VZOrderGoodsDetailShotVC.h"
#include "pay/VZOrderPayMoneyVC.h"
#include "people/VZOtherNewestViewController.h"
#include "people/VZUserMessageListVC.h"
#include "post/VZContentViewController.h"
#include "publish/VZPostController.h"
#include "search/VZSearchMainController.h"
#include "service/VZBannerItem.h"
#include "service/VZPostDetailItem.h"
#include "service/VZUserInfoItem.h"
#include "shop/VZShopProfileItem.h"
#include "shop/VZStoreDetailController.h"
#include "tryon/VZCameraMainViewController.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/VZBaseVC+Links.h"
#include "umeng/MobClick.h"
#include "wallet/VZRechargeableCardsVC.h"
#include "wallet/VZSecurityVC.h"
#include "wallet/VZSetPayPasswordVC.h"

namespace {

std::shared_ptr<TesselTabBarController> tabBarController() {
  if (auto app = AppDelegate::App(); app && app->tesseltabBarController()) return app->tesseltabBarController();
  return TesselTabBarController::root();
}

void logEvent(const std::string& event, const std::string& key, const std::string& value) {
  MobClick::event(event, {{key, value}});
}

template <class T>
std::shared_ptr<T> screenWithBackButton() {
  auto vc = kit::make<T>();
  vc->initWithShowBackButton(true);
  return vc;
}

}  // namespace

std::vector<std::shared_ptr<kit::ViewController>> VZRoutes::tabScreens() {
  auto home = kit::make<VZHomeVC>();
  home->initWithShowBackButton(false);
  auto pictures = kit::make<VZPrettyPicturesVC>();
  pictures->initWithShowBackButton(false);
  // The centre tab's stored screen is never shown: the tab bar opens a fresh one each time.
  auto publish = kit::make<VZPostController>();
  publish->initWithShowBackButton(false);
  auto find = kit::make<VZFindVC>();
  find->initWithShowBackButton(false, true, true);
  auto me = kit::make<VZMeVC>();
  me->init();
  return {home, pictures, publish, find, me};
}

std::shared_ptr<kit::ViewController> VZRoutes::tutorial(const std::optional<std::string>& jumpId, bool showsTabBar) {
  auto vc = screenWithBackButton<VZDetailImageTextViewController>();
  vc->setJumpId(jumpId);
  vc->setIsShowTabbar(showsTabBar);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::album(const std::string& collectId) {
  auto vc = screenWithBackButton<VZUserCollectVC>();
  vc->setCollectId(collectId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::userPage(const std::string& userIdText) {
  auto vc = screenWithBackButton<VZOtherNewestViewController>();
  auto user = kit::make<VZUserInfoItem>();
  user->user_id = lq::convert::integerValue(userIdText);
  vc->setOtherUserInforItem(user);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::storeProfile(const std::string& storeIdText) {
  auto page = screenWithBackButton<VZStoreDetailController>();
  auto shop = kit::make<VZShopProfileItem>();
  shop->store_id = lq::convert::integerValue(storeIdText);
  page->setDistanceItem(shop);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::search(const std::string& text) {
  auto page = screenWithBackButton<VZSearchMainController>();
  page->setSearchText(text);
  page->setType(0);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::messageList() {
  return screenWithBackButton<VZUserMessageListVC>();
}

std::shared_ptr<kit::ViewController> VZRoutes::setPayPassword(std::weak_ptr<VZSetPayPasswordVCDelegate> delegate) {
  auto vc = screenWithBackButton<VZSetPayPasswordVC>();
  vc->setSetPayPasswordType(0);
  vc->setIsPresent(true);
  vc->setDelegate(std::move(delegate));
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::setSecurityQuestion() {
  auto vc = screenWithBackButton<VZSecurityVC>();
  vc->setSecurityType(1);
  vc->setIsPresent(true);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::webPage(const std::string& url) {
  auto vc = screenWithBackButton<VZWebViewController>();
  vc->setShowShare(false);
  vc->setUrl(url);
  vc->setIsPresent(false);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::goods(const std::string& goodsID, const std::string& storeID) {
  auto vc = screenWithBackButton<VZOrderGoodsDetailVC>();
  vc->setGoodsID(goodsID);
  vc->setStoreID(storeID);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::store(const std::string& storeId) {
  auto vc = screenWithBackButton<VZStoreDetailController>();
  vc->setStore_id(storeId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::orderShot(const std::string& orderId) {
  auto vc = screenWithBackButton<VZOrderGoodsDetailShotVC>();
  vc->setOrderID(orderId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::voucher(int64_t couponsId) {
  auto vc = screenWithBackButton<VZVoucherController>();
  vc->setCouponsID(couponsId);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::rechargeableCards() {
  return screenWithBackButton<VZRechargeableCardsVC>();
}

std::shared_ptr<kit::ViewController> VZRoutes::chat(int64_t conversationType, const std::string& targetId,
                                                    const std::string& title) {
  auto vc = kit::make<VZChatViewController>();
  vc->initWithConversationType(conversationType, targetId);
  vc->setTitle(title);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::tryOnCamera() {
  auto camera = kit::make<VZCameraMainViewController>();
  camera->init();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(camera);
  const kit::Color barColor = kit::Color::hex(0xF8F8F8);
  if (kit::Device::current().systemVersionNumber() >= 7) {
    nav->navigationBar()->setBarTintColor(barColor);
  } else {
    nav->navigationBar()->setTintColor(barColor);
  }
  return nav;
}

std::shared_ptr<kit::ViewController> VZRoutes::bookingPayment(const std::string& subscribeId,
                                                              std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate) {
  auto vc = kit::make<VZOrderPayMoneyVC>();
  vc->initWithShowBackButton(true);
  vc->setFromeType(2);
  vc->setSubscribe_id(subscribeId);
  vc->setDelegate(std::move(delegate));
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::evaluation(const std::string& orderId, const std::string& storeName,
                                                          const std::string& storeLogo, int64_t type,
                                                          std::weak_ptr<VZEditEvaluateControllerDelegate> delegate) {
  auto vc = kit::make<VZEditEvaluateController>();
  vc->initWithShowBackButton(true);
  vc->setDelegate(std::move(delegate));
  vc->setStoreLogo(storeLogo);
  vc->setStoreName(storeName);
  vc->setOrder_id(orderId);
  vc->setType(type);
  return vc;
}

// ---- Links and banners ----

std::shared_ptr<kit::ViewController> VZRoutes::link(const std::string& detail) {
  auto query = vzbase::linkQuery(detail);
  if (!query) return nullptr;
  const auto& [key, value] = *query;
  if (key == "user") return userPage(value);
  if (key == "collect") return album(value);
  if (key == "store") return storeProfile(value);
  if (key == "post") return tutorial(value);
  if (key == "search") return search(value);
  return nullptr;
}

std::shared_ptr<kit::ViewController> VZRoutes::banner(const std::shared_ptr<kit::Object>& object) {
  auto banner = std::dynamic_pointer_cast<VZBannerItem>(object);
  if (!banner) return nullptr;
  bool titled = vzbase::isPresent(banner->title);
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
  if (type == "link_2") return link(banner->detail.value_or(""));
  auto page = kit::make<VZDetailImageTextViewController>();
  page->initWithShowBackButton(true);
  page->setJumpId(banner->jump_id ? std::to_string(*banner->jump_id) : std::string("(null)"));
  if (titled) {
    logEvent("click_activity", "activityName", *banner->title);
    page->setBaseTitle(banner->title);
  }
  return page;
}

// ---- What a base screen presents ----

std::shared_ptr<kit::ViewController> VZRoutes::login(bool isChangeTab) {
  auto login = kit::make<VZLoginViewController>();
  login->setIsChangeTab(isChangeTab);
  login->initWithShowBackButton(true);
  auto nav = kit::make<CustomNavigationCtlViewController>();
  nav->initWithRootViewController(login);
  return nav;
}

std::shared_ptr<kit::ViewController> VZRoutes::registration() {
  auto reg = kit::make<VZRegistViewController>();
  reg->initWithShowBackButton(true);
  reg->setIsPresent(true);
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(reg);
  return nav;
}

std::shared_ptr<kit::ViewController> VZRoutes::activation() {
  auto act = kit::make<VZActViewController>();
  act->initWithShowBackButton(true);
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(act);
  return nav;
}

std::shared_ptr<kit::ViewController> VZRoutes::postDetail(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts,
                                                          uint64_t index, bool showTabbar) {
  if (posts.empty() || index >= posts.size()) return nullptr;
  const auto& post = posts[index];
  auto detail = kit::make<VZContentViewController>();
  detail->initWithShowBackButton(true);
  detail->setCurrentIndex(index);
  detail->setIsShowTabbar(showTabbar);
  detail->setNick_name(post && post->user ? post->user->user_nick() : std::nullopt);
  detail->setDataArray(posts);
  detail->setUserInfo(post ? post->user : nullptr);
  return detail;
}

// ---- The root tab bar ----

std::shared_ptr<kit::ViewController> VZRoutes::rootTabBarController() {
  return tabBarController();
}

void VZRoutes::setTabBarButtonsEnabled(bool enabled) {
  if (auto root = tabBarController(); root && root->tabBar()) root->tabBar()->setButtonsInteractionEnabled(enabled);
}

void VZRoutes::hidesTabBar(bool hide, bool animated) {
  if (auto root = tabBarController()) root->hidesTabBar(hide, animated);
}

void VZRoutes::setTabBarTransparent(bool transparent) {
  if (auto root = tabBarController()) root->setTabBarTransparent(transparent);
}
