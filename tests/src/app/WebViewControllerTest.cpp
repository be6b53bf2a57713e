/*
 * Drives the web container with simulated page events and checks its navigation bar, page scripts,
 * share panel and place in the navigation stack. A test usually opens a page, ends the load with
 * finish() or an error, and then sends links through follow(), whose result tells whether the
 * container let the request through. Loads have to be ended explicitly, since history, titles and
 * the page counted as shown change only then. Animations and transitions move with the test clock.
 * Session, user defaults, share records and the application object are shared, so several tests
 * set the state they need first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WebPageFixture.h"
#include "app/AppDelegate.h"
#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "common/SDKCallLog.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Log.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Application.h"
#include "kit/system/Reachability.h"
#include "lq/views/RefreshHeader.h"
#include "service/VZInterface.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZSnsModel.h"
#include "support/TestWindow.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"
#include "wechat/WXApi.h"

namespace {

using nlohmann::json;
using webtest::kForeignPage;
using webtest::kOwnPage;

class WebContainer : public webtest::WebPage {};

// A request without a valid scheme is refused, and a scheme may not start with a digit. Known
// bridge links are also refused, because the container handles them itself; "JS-SUCCESS" shows
// that case does not matter and that the payload may be empty. The "js-" prefix alone is not
// enough: "js-unknown" goes through like an ordinary link.
TEST_F(WebContainer, DecidesEveryRequestOfThePage) {
  open(kOwnPage);
  finish("订单");
  struct Row {
    const char* url;
    bool letThrough;
  } rows[] = {
      {"no-scheme/page.html", false},
      {"//cdn.example/lib.js", false},
      {"1http://bad", false},
      {"js-reload://%7B%7D", false},
      {"JS-SUCCESS://", false},
      {"js-unknown://x", true},
      {"https://m.lacquer.example/next.html", true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(follow(row.url, false), row.letThrough) << row.url;
  }
}

TEST_F(WebContainer, ShareButtonFollowsTheFlagAndThePage) {
  open(kOwnPage);
  finish();
  EXPECT_FALSE(web->rightBtn()) << "no share button without showShare";
  // The link is refused as a page load, yet its payload is kept in mallShareDic() and the share
  // button is created.
  EXPECT_FALSE(
      follow(webtest::actionLink("js-mallshare", {{"url", "https://m.lacquer.example/s"}, {"title", "分享"}})));
  ASSERT_TRUE(web->rightBtn());
  EXPECT_FALSE(web->rightBtn()->isHidden());
  EXPECT_EQ(web->actions()->mallShareDic()->at("title"), "分享");
  EXPECT_TRUE(follow("https://m.lacquer.example/next.html"));
  EXPECT_TRUE(web->rightBtn()->isHidden()) << "the next ordinary page hides it";

  // A second container is needed because showShare is set before the page opens; here the button
  // exists from the start and an ordinary link must not hide it.
  auto shared = kit::make<VZWebViewController>();
  shared->initWithShowBackButton(true);
  shared->setShowShare(true);
  shared->setUrl(kOwnPage);
  nav->pushViewController(shared, false);
  settle();
  ASSERT_TRUE(shared->rightBtn());
  EXPECT_FALSE(shared->rightBtn()->isHidden());
  shared->h5WebView()->requestFromPageForTests(kit::URLRequest{"https://m.lacquer.example/b.html"});
  EXPECT_FALSE(shared->rightBtn()->isHidden()) << "showShare keeps it";
}

// Two separate conditions show the button: a "#" in the requested address, which acts while the
// request is being decided, and a page history, which counts only after a load has finished.
TEST_F(WebContainer, CloseButtonFollowsHistoryAndFragments) {
  open(kOwnPage);
  finish();
  ASSERT_TRUE(web->closeBtn());
  EXPECT_TRUE(web->closeBtn()->isHidden());
  EXPECT_TRUE(follow("https://m.lacquer.example/a.html#top"));
  EXPECT_FALSE(web->closeBtn()->isHidden()) << "a fragment shows it at once";
  // Cancelling keeps a.html out of the history. Otherwise the page could already go back when
  // b.html is requested, and the hidden state expected next would not hold.
  page().failLoadForTests(kit::Error{kit::kURLErrorDomain, kit::url_error::kCancelled, ""});
  EXPECT_TRUE(follow("https://m.lacquer.example/b.html"));
  EXPECT_TRUE(web->closeBtn()->isHidden());
  finish();
  EXPECT_FALSE(web->closeBtn()->isHidden()) << "the page can go back";
}

// The sign-up address comes from the interface table under its key. The second link has a fragment
// and also leaves a history entry, so both conditions that normally show the button are met, and
// still none is created.
TEST_F(WebContainer, ShopSignUpPageNeverHasACloseButton) {
  auto signUp = VZInterface::sharedInstance()->getAPIWithKey("onLineSignStore");
  ASSERT_TRUE(signUp);
  open(*signUp);
  finish();
  follow("https://m.lacquer.example/store/step2.html#x");
  finish();
  EXPECT_TRUE(page().canGoBack());
  EXPECT_FALSE(web->closeBtn());
}

TEST_F(WebContainer, StorageStatementsOnlyForOwnHostsAndQuoted) {
  auto session = GlobalDataModel::sharedInstance();
  session->setUserSession(std::string("s"));
  session->setUserId(std::string("1001"));
  // The quote and bracket would end a single-quoted script string and start a second statement.
  // The expected script holds the whole value inside one double-quoted literal, so it stays data.
  session->setUser_moible_phone(std::string("138'); alert('x"));
  open(kOwnPage);
  // The statements have run before the load finishes, so they belong to deciding the request and
  // not to the end of the load.
  EXPECT_EQ(takeScripts(), (std::vector<std::string>{"localStorage.setItem(\"UserID\", \"1001\")",
                                                     "localStorage.setItem(\"UserMobile\", \"138'); alert('x\")"}));
  finish();
  follow(kForeignPage);
  EXPECT_TRUE(takeScripts().empty()) << "a foreign page receives nothing";
  finish();
  follow("https://m.lacquer.example/frame.html", false);
  EXPECT_TRUE(takeScripts().empty()) << "an own frame inside a foreign page receives nothing";
  follow("https://m.lacquer.example/back.html");
  EXPECT_TRUE(takeScripts().empty()) << "while an own page loads, the foreign page is still the one shown";
  // Only now is an own page the one shown, so the next own request may touch the storage again.
  finish();

  session->loginOut();
  follow("https://www.lacquer.example/b.html");
  EXPECT_EQ(takeScripts(), (std::vector<std::string>{"localStorage.removeItem(\"UserID\")",
                                                     "localStorage.removeItem(\"UserMobile\")"}));
}

// A base title wins in the bar, both before and after the load, while webTitle() still records the
// document's own title. Without a base title the label follows each finished page.
TEST_F(WebContainer, TitleComesFromBaseTitleOrTheDocument) {
  open(kOwnPage);
  finish("第一页");
  EXPECT_EQ(web->titleLabel()->text(), "第一页");
  EXPECT_EQ(web->webTitle(), "第一页");
  follow("https://m.lacquer.example/2.html");
  finish("第二页");
  EXPECT_EQ(web->titleLabel()->text(), "第二页");

  auto fixed = kit::make<VZWebViewController>();
  fixed->initWithShowBackButton(true);
  fixed->setBaseTitle(std::string("活动"));
  fixed->setUrl(kOwnPage);
  nav->pushViewController(fixed, false);
  settle();
  EXPECT_EQ(fixed->titleLabel()->text(), "活动");
  fixed->h5WebView()->finishLoadForTests("别的标题");
  EXPECT_EQ(fixed->titleLabel()->text(), "活动");
  EXPECT_EQ(fixed->webTitle(), "别的标题");
}

// The cancelled case runs first, while no tip has been shown, so an empty tipText() proves that
// cancelling stays silent. The second link starts a new load that can then time out.
TEST_F(WebContainer, FailedLoadShowsATipUnlessCancelled) {
  open(kOwnPage);
  page().failLoadForTests(kit::Error{kit::kURLErrorDomain, kit::url_error::kCancelled, ""});
  EXPECT_EQ(tipText(), "");
  follow("https://m.lacquer.example/slow.html");
  page().failLoadForTests(kit::Error{kit::kURLErrorDomain, kit::url_error::kTimedOut, ""});
  EXPECT_EQ(tipText(), "加载失败");
}

TEST_F(WebContainer, ProgressBarRunsOnceAndHides) {
  open(kOwnPage);
  // The bar waits at 0.8 for as long as the load is open; only the end of the load takes it to
  // 1.0.
  lqtest::clock().advance(0.25);
  ASSERT_TRUE(web->progressView());
  EXPECT_DOUBLE_EQ(web->progressView()->progress(), 0.8);
  finish();
  // At 0.35 s after the end the bar is full but still visible; at 0.45 s it is gone. Both checks
  // depend on these steps, so a change to the animation times must be matched here.
  lqtest::clock().advance(0.35);
  EXPECT_DOUBLE_EQ(web->progressView()->progress(), 1.0);
  EXPECT_FALSE(web->progressView()->isHidden());
  lqtest::clock().advance(0.1);
  EXPECT_TRUE(web->progressView()->isHidden());
  EXPECT_EQ(page().scrollView()->contentInset().top, 64);
  EXPECT_EQ(kit::UserDefaults::standard().integerForKey("WebKitCacheModelPreferenceKey"), 0);
}

TEST_F(WebContainer, BackWalksTheHistoryThenCloses) {
  open(kOwnPage);
  finish();
  follow("https://m.lacquer.example/2.html");
  finish();
  // Going back in the page is itself a load and has to be finished. After it the history is at its
  // first entry, so the next goBack() leaves the screen instead.
  web->goBack();
  finish();
  EXPECT_EQ(page().request()->url, kOwnPage);
  EXPECT_EQ(nav->topViewController(), web) << "one step back in the page first";
  EXPECT_TRUE(web->closeBtn()->isHidden());
  web->goBack();
  settle();
  EXPECT_EQ(nav->topViewController(), root);
  EXPECT_TRUE(web->titleLabel()->isHidden());
}

TEST_F(WebContainer, ClosingFollowsTheFlags) {
  auto second = kit::make<kit::ViewController>();
  second->init();
  nav->pushViewController(second, false);
  // The stack is root, second, web. A plain pop would leave two controllers; with this flag
  // closing leaves one.
  web->setIsBackToRoot(true);
  open(kOwnPage);
  web->closeWebWith();
  settle();
  EXPECT_EQ(nav->viewControllers().size(), 1u);

  auto presented = kit::make<VZWebViewController>();
  presented->initWithShowBackButton(true);
  // A presented container is the root of its own navigation controller, so there is nothing to
  // pop; closing has to dismiss the modal from the screen that presented it.
  presented->setIsPresent(true);
  presented->setUrl(kOwnPage);
  auto modal = kit::make<kit::NavigationController>();
  modal->initWithRootViewController(presented);
  root->presentViewController(modal, false);
  settle();
  presented->closeWebWith();
  settle();
  EXPECT_FALSE(root->presentedViewController());
}

TEST_F(WebContainer, RegistersTheUserAgentOnce) {
  open(kOwnPage);
  auto registered = kit::UserDefaults::standard().stringForKey("UserAgent");
  ASSERT_TRUE(registered);
  EXPECT_EQ(registered->rfind(kit::WebView::systemUserAgent() + "/", 0), 0u);
  // Appearing again runs the registration a second time. The stored value already carries the
  // suffix and must stay the same, or the agent string would grow with each appearance.
  web->viewWillAppear(false);
  EXPECT_EQ(kit::UserDefaults::standard().stringForKey("UserAgent"), registered) << "no second suffix";
}

}  // namespace

namespace {

class WebSharing : public webtest::WebPage {
 protected:
  // Opens the panel and taps the entry ("微信朋友圈" or "微信好友").
  void tapShareEntry(const std::string& text) {
    // share() has to come first, since it puts up the panel whose entries are searched. A text
    // that matches no entry taps nothing and does not fail here, so callers check the recorded
    // shares.
    web->share();
    ASSERT_TRUE(web->activityView());
    EXPECT_TRUE(web->activityView()->isShowing());
    for (const auto& entry : web->activityView()->buttonViews())
      if (entry->text() == text) entry->buttonTapped();
  }
};

TEST_F(WebSharing, PanelSharesThePageOrWhatThePageSent) {
  WXApi::setInstalledForTests(true);
  web->setShowShare(true);
  open(kOwnPage);
  finish("页面标题");
  tapShareEntry("微信朋友圈");
  EXPECT_FALSE(web->activityView()->isShowing()) << "a tap hides the panel";
  ASSERT_EQ(web->activityView()->buttonViews().size(), 2u);
  EXPECT_EQ(web->activityView()->buttonViews()[1]->text(), "微信好友");
  auto shares = VZSnsModel::shareInstance()->bannerSharesForTests();
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].url, kOwnPage);
  EXPECT_EQ(shares[0].title, "页面标题");
  // isFriend is true for the "微信朋友圈" entry and false for "微信好友", the reverse of what the name
  // suggests.
  EXPECT_TRUE(shares[0].isFriend);
  EXPECT_FALSE(shares[0].shareDic);

  auto mall = kit::make<VZWebViewController>();
  mall->initWithShowBackButton(true);
  mall->setUrl(kOwnPage);
  nav->pushViewController(mall, false);
  settle();
  mall->h5WebView()->finishLoadForTests("x");
  // The payload is an encoded "{}". This link opens the panel without a call to share(), and since
  // no share data has arrived, the share made from it has an empty address and title.
  mall->h5WebView()->requestFromPageForTests(kit::URLRequest{"js-sharegoods://%7B%7D"});
  ASSERT_TRUE(mall->activityView());
  mall->activityView()->buttonViews()[1]->buttonTapped();
  const json sent{{"url", "https://m.lacquer.example/goods/1"},
                  {"title", "好物"},
                  {"imgurl", "https://img/1"},
                  {"descContent", "描述"}};
  mall->h5WebView()->requestFromPageForTests(kit::URLRequest{webtest::actionLink("js-mallshare", sent)});
  mall->share();
  mall->activityView()->buttonViews()[1]->buttonTapped();
  // The records add up across containers: one from the first and two from this one, so the new
  // entries are at 1 and 2.
  shares = VZSnsModel::shareInstance()->bannerSharesForTests();
  ASSERT_EQ(shares.size(), 3u);
  EXPECT_EQ(shares[1].url, "") << "before the page sent anything";
  EXPECT_EQ(shares[1].title, "");
  EXPECT_EQ(shares[2].url, "https://m.lacquer.example/goods/1");
  EXPECT_EQ(shares[2].title, "好物");
  EXPECT_FALSE(shares[2].isFriend);
  ASSERT_TRUE(shares[2].shareDic);
  EXPECT_EQ(*shares[2].shareDic, sent);
  // The page's picture is fetched first; the message leaves once the fetch ended.
  EXPECT_TRUE(lqtest::runUntil([] { return WXApi::sentRequestsForTests().size() == 3u; }, 10));
}

TEST_F(WebSharing, NoNetworkOrNoWeChatSharesNothing) {
  open(kOwnPage);
  finish();
  WXApi::setInstalledForTests(false);
  tapShareEntry("微信好友");
  EXPECT_EQ(tipText(), "您当前没有安装微信!~");
  EXPECT_TRUE(VZSnsModel::shareInstance()->bannerSharesForTests().empty());
  lqtest::clock().advance(2);
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  // The container may learn of the changed status later, so the test waits until checkNetWork()
  // reports false before it tries to share.
  lqtest::runUntil([&] { return !web->checkNetWork(); });
  // The panel is closed beforehand, so finding it closed at the end shows that share() did not
  // open it.
  web->activityView()->hide();
  web->share();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络!~");
  EXPECT_FALSE(web->activityView()->isShowing());
}

TEST_F(WebContainer, PullRunsThePageReloadFunction) {
  open(kOwnPage);
  finish();
  ASSERT_FALSE(web->placeLabel()->isHidden());
  EXPECT_EQ(web->placeLabel()->text(), "网页由 m.lacquer.example 提供");
  // The payload names the page function to run on a pull. The link also installs the refresh
  // header and hides the provider label, which was visible until then.
  follow(webtest::actionLink("js-reload", {{"callback", "pageReload"}}));
  EXPECT_TRUE(web->placeLabel()->isHidden());
  ASSERT_TRUE(web->actions()->refreshHeader());
  // Drops the scripts run so far, so that the list read after the pull holds the reload call
  // alone.
  takeScripts();
  web->actions()->refreshHeader()->beginRefreshing();
  EXPECT_EQ(takeScripts(), (std::vector<std::string>{"pageReload()"}));
  EXPECT_FALSE(web->actions()->refreshHeader()->isRefreshing()) << "the header closes at once";
  EXPECT_FALSE(web->actions()->currentFunction()) << "the reload call-back is not a reply call-back";
}

TEST_F(WebContainer, LeavingHidesTheBarItemsAndReturningRestoresThem) {
  web->setShowShare(true);
  web->setBaseTitle(std::string("活动"));
  open(kOwnPage);
  finish();
  // A second page gives the web view a history and so makes the close button visible; otherwise
  // finding it hidden after leaving would prove nothing.
  follow("https://m.lacquer.example/2.html");
  finish();
  auto next = kit::make<kit::ViewController>();
  next->init();
  nav->pushViewController(next, false);
  settle();
  EXPECT_TRUE(web->titleLabel()->isHidden());
  EXPECT_TRUE(web->closeBtn()->isHidden());
  EXPECT_TRUE(web->rightBtn()->isHidden());
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_FALSE(web->titleLabel()->isHidden());
  EXPECT_FALSE(web->closeBtn()->isHidden()) << "the page can go back";
  EXPECT_FALSE(web->rightBtn()->isHidden());
  auto pages = SDKCallLog::shared().callsOf("MobClick");
  std::vector<std::string> seen;
  for (const auto& call : pages)
    seen.push_back(call.operation + " " + (call.arguments.empty() ? "" : call.arguments[0]));
  // The base title "活动" is part of the event name. The page begins twice, on opening and on
  // return, and ends once, when the next screen covers it.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "beginLogPageView 进入活动页面"), 2);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "endLogPageView 离开活动页面"), 1);
}

}  // namespace

namespace {

// The container is presented over the tab bar and must, when closed, select the tab used before
// the current one. Tabs 3 and 2 are tapped in that order, so closing has to lead back to 3 and not
// stay on 2.
TEST(WebFromPublishTab, ClosingReturnsToTheTabShownBefore) {
  std::vector<std::shared_ptr<kit::ViewController>> tabs;
  std::vector<TesselTabImages> images;
  for (int i = 0; i < 5; ++i) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    auto nav = kit::make<CustomNavigationCtlViewController>();
    nav->initWithRootViewController(root);
    tabs.push_back(nav);
    images.push_back(
        {{"Default", kit::Image::imageNamed("tishi_bg1")}, {"Seleted", kit::Image::imageNamed("tishi_bg2")}});
  }
  auto controller = kit::make<TesselTabBarController>();
  controller->initWithViewControllers(tabs, images);
  auto window = lqtest::keyWindow(controller);
  auto application = kit::make<AppDelegate>();
  application->setTesseltabBarController(controller);
  // The tab bar controller is attached to the shared application through its delegate, which has
  // to be in place before the container closes.
  kit::Application::sharedApplication().setDelegate(application);

  controller->tabBar()->buttons().at(3)->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  lqtest::clock().advance(1);
  controller->tabBar()->buttons().at(2)->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  lqtest::clock().advance(1);
  ASSERT_EQ(controller->tabBar()->oldSelectedIndex(), 3);

  auto web = kit::make<VZWebViewController>();
  web->initWithShowBackButton(true);
  web->setUrl(webtest::kOwnPage);
  web->setIsPresent(true);
  web->setIsFromLq(true);
  auto modal = kit::make<CustomNavigationCtlViewController>();
  modal->initWithRootViewController(web);
  controller->presentViewController(modal, false);
  lqtest::clock().advance(1);
  web->h5WebView()->finishLoadForTests("晒单");
  // Only one load has finished, so the page has no history and goBack() closes the container at
  // once.
  web->goBack();
  lqtest::clock().advance(1);
  EXPECT_FALSE(controller->presentedViewController());
  EXPECT_EQ(controller->selectedIndex(), 3u);
  // The window and the delegate outlive the test's local variables in shared state, so both are
  // withdrawn before the next test runs.
  window->setHidden(true);
  kit::Application::sharedApplication().setDelegate(nullptr);
}

}  // namespace
