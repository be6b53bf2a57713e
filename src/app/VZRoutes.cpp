/*
 * Builds the application's screens for callers that must not know their classes, and passes
 * commands on to the root tab bar. The screen factories configure a screen and return it; showing
 * it is left to the caller, apart from showGuide, which puts the guide up itself. Banners lead to
 * a web page, to a link or to a detail page, and links lead on to the factories for people,
 * albums, shops, tutorials and search. The tab bar commands look the controller up on each call
 * and quietly do nothing when there is none.
 */
#include "ui/VZRoutes.h"

#include "account/VZLoginViewController.h"
#include "app/AppDelegate.h"
#include "app/CoreSpotlightData.h"
#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "app/VZExplainViewController.h"
#include "app/VZGuideVC.h"
#include "app/VZWebViewController.h"
#include "app/VZWeiBoViewController.h"
#include "feed/VZFindVC.h"
#include "feed/VZPrettyPicturesVC.h"
#include "foundation/values/VZStringUtil.h"
#include "home/VZHomeVC.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "me/VZMeVC.h"
#include "publish/VZPostController.h"
#include "service/records/VZBannerItem.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/base/VZBaseVC+Links.h"
#include "ui/routes/VZAlbumRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZSearchRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "umeng/MobClick.h"

namespace {

// Prefers the controller held by the application delegate and falls back to the class's own root.
// Either may be missing, so callers test the result.
std::shared_ptr<TesselTabBarController> tabBarController() {
  if (auto app = AppDelegate::App(); app && app->tesseltabBarController()) return app->tesseltabBarController();
  return TesselTabBarController::root();
}

void logEvent(const std::string& event, const std::string& key, const std::string& value) {
  MobClick::event(event, {{key, value}});
}

}  // namespace

// The order is the order of the tabs: home is index 0, the centre tab 2 and me 4. Code that
// selects a tab by number depends on it.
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

// ---- The web page ----

std::shared_ptr<kit::ViewController> VZRoutes::explainPage(int32_t type) {
  auto page = kit::make<VZExplainViewController>();
  page->initWithShowBackButton(true);
  page->setType(type);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::webPage(const std::string& url) {
  // Sets nothing but the address, so every other option keeps its default.
  return webPage(WebPageOptions{.url = url});
}

std::shared_ptr<kit::ViewController> VZRoutes::webPage(const WebPageOptions& options) {
  auto page = kit::make<VZWebViewController>();
  page->initWithShowBackButton(true);
  page->setShowShare(options.showShare);
  page->setUrl(options.url);
  page->setIsPresent(options.isPresent);
  page->setIsFromLq(options.isFromLq);
  // This flag and the title are passed on only when given, so the page otherwise keeps its own
  // defaults. Without a title the web screen shows the title of the loaded document.
  if (options.isBackToRoot) page->setIsBackToRoot(true);
  if (options.title) page->setBaseTitle(options.title);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::plainWebPage(const std::string& title, const std::string& url,
                                                            bool presented) {
  auto page = kit::make<VZWeiBoViewController>();
  page->initWithShowBackButton(true);
  page->setBaseTitle(title);
  page->setUrl(url);
  // An unpresented page goes back bare, ready to be pushed. A presented one has no navigation
  // controller around it, so it is wrapped in a new one that gives it a bar.
  if (!presented) return page;
  page->setIsPresent(true);
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(page);
  return nav;
}

// ---- Links and banners ----

std::shared_ptr<kit::ViewController> VZRoutes::link(const std::string& detail) {
  // The detail is split into a key and a value, and the key must match exactly: "post" with value
  // "12" opens tutorial("12"). An unreadable detail or an unknown key gives null, so callers must
  // test the result.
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
  // Guards each use of *banner->title below. An untitled banner still opens its page but is not
  // logged.
  bool titled = VZStringUtil::shareInstance()->isNONil(banner->title);
  if (titled) logEvent("enter_imageText", "imageTitle", *banner->title);
  const std::string type = banner->banner_type.value_or("");
  // "link_1" opens the detail as a web address with sharing on, and "link_2" reads it as an inner
  // link, which may give null. Any other type, a missing one included, falls through to the image
  // and text page found by jump_id.
  if (type == "link_1") {
    return webPage(
        WebPageOptions{.url = banner->detail, .title = titled ? banner->title : std::nullopt, .showShare = true});
  }
  if (type == "link_2") return link(banner->detail.value_or(""));
  auto page = kit::make<VZDetailImageTextViewController>();
  page->initWithShowBackButton(true);
  page->setJumpId(lq::convert::describe(banner->jump_id));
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
  // Wrapped in its own navigation controller, so the result is to be presented rather than pushed.
  return navigationController(login);
}

std::shared_ptr<kit::NavigationController> VZRoutes::navigationController(
    const std::shared_ptr<kit::ViewController>& root) {
  auto nav = kit::make<CustomNavigationCtlViewController>();
  nav->initWithRootViewController(root);
  return nav;
}

std::shared_ptr<kit::Window> VZRoutes::mainWindow() {
  // When the delegate exists its answer is returned even if null; the key window is used only
  // without a delegate.
  if (auto app = AppDelegate::App()) return app->mainWindow();
  return kit::Window::keyWindow();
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

void VZRoutes::selectPreviousTab() {
  auto root = tabBarController();
  if (!root || !root->tabBar()) return;
  // The clamp must come before the cast: an old index of -1 would otherwise turn into a huge
  // unsigned number.
  root->setSelectedIndex(static_cast<uint64_t>(std::max<int64_t>(0, root->tabBar()->oldSelectedIndex())));
}

void VZRoutes::selectCurrentTabAgain() {
  auto root = tabBarController();
  if (!root || !root->tabBar()) return;
  // Sends the current index through setSelectedIndex once more, with the same clamp to 0 as the
  // previous tab.
  root->setSelectedIndex(static_cast<uint64_t>(std::max<int64_t>(0, root->tabBar()->currSelectedIndex())));
}

void VZRoutes::reloadTabBarImages() {
  if (auto root = tabBarController(); root && root->tabBar()) root->tabBar()->reloadButtonImages();
}

void VZRoutes::showGuide() {
  // The local pointer ends with this method; once shown, the guide is kept alive by its repeating
  // timer.
  auto guide = kit::make<VZGuideVC>();
  guide->init();
  guide->show();
}

// ---- The system search index ----

void VZRoutes::indexInSpotlight(const std::vector<std::shared_ptr<kit::Object>>& list) {
  // The whole list is handed over without a filter here.
  CoreSpotlightData::shareInstance()->saveData(list);
}

void VZRoutes::clearSpotlightIndex() {
  CoreSpotlightData::shareInstance()->deleteAllData();
}
