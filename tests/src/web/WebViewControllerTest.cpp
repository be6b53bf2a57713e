/*
 * Drives a web screen the way a page and a user would, and checks what the screen shows or does.
 * The fixture's open puts the screen on the navigation stack with a page, follow makes the page
 * ask for another address and tells whether the screen lets it load, and finish ends the load
 * under way. A request and its finish are separate steps, so a test can look at the state between
 * them. The login session and the user defaults are shared objects that some tests read or change.
 */
#include <gtest/gtest.h>

#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/Log.h"
#include "kit/UserDefaults.h"
#include "service/GlobalDataModel.h"
#include "service/VZInterface.h"
#include "WebPageFixture.h"

namespace {

using nlohmann::json;
using webtest::kForeignPage;
using webtest::kOwnPage;

class WebContainer : public webtest::WebPage {};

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
  // The link is refused as a load, yet handling it creates the button and keeps the link's values
  // in mallShareDic.
  EXPECT_FALSE(follow(webtest::actionLink("js-mallshare", {{"url", "https://m.lacquer.example/s"}, {"title", "分享"}})));
  ASSERT_TRUE(web->rightBtn());
  EXPECT_FALSE(web->rightBtn()->isHidden());
  EXPECT_EQ(web->mallShareDic()->at("title"), "分享");
  EXPECT_TRUE(follow("https://m.lacquer.example/next.html"));
  EXPECT_TRUE(web->rightBtn()->isHidden()) << "the next ordinary page hides it";

  auto shared = kit::make<VZWebViewController>();
  shared->initWithShowBackButton(true);
  shared->setShowShare(true);
  shared->setUrl(kOwnPage);
  nav->pushViewController(shared, false);
  settle();
  ASSERT_TRUE(shared->rightBtn());
  EXPECT_FALSE(shared->rightBtn()->isHidden());
  // The request goes straight to this screen's web view, because follow drives the fixture's own
  // screen.
  shared->h5WebView()->requestFromPageForTests(kit::URLRequest{"https://m.lacquer.example/b.html"});
  EXPECT_FALSE(shared->rightBtn()->isHidden()) << "showShare keeps it";
}

TEST_F(WebContainer, CloseButtonFollowsHistoryAndFragments) {
  open(kOwnPage);
  finish();
  ASSERT_TRUE(web->closeBtn());
  EXPECT_TRUE(web->closeBtn()->isHidden());
  EXPECT_TRUE(follow("https://m.lacquer.example/a.html#top"));
  EXPECT_FALSE(web->closeBtn()->isHidden()) << "a fragment shows it at once";
  // Ends the load of a.html without finishing it, so the page still has no history when b.html is
  // asked for and the button has to hide again.
  page().failLoadForTests(kit::Error{kit::kURLErrorDomain, kit::url_error::kCancelled, ""});
  EXPECT_TRUE(follow("https://m.lacquer.example/b.html"));
  EXPECT_TRUE(web->closeBtn()->isHidden());
  finish();
  EXPECT_FALSE(web->closeBtn()->isHidden()) << "the page can go back";
}

TEST_F(WebContainer, ShopSignUpPageNeverHasACloseButton) {
  auto signUp = VZInterface::sharedInstance()->getAPIWithKey("onLineSignStore");
  ASSERT_TRUE(signUp);
  open(*signUp);
  finish();
  // A fragment and, after finish, a history to go back in: both would show the button on another
  // page. Here the button must not exist at all, which is more than being hidden.
  follow("https://m.lacquer.example/store/step2.html#x");
  finish();
  EXPECT_TRUE(page().canGoBack());
  EXPECT_FALSE(web->closeBtn());
}

TEST_F(WebContainer, StorageStatementsOnlyForOwnHostsAndQuoted) {
  auto session = GlobalDataModel::sharedInstance();
  session->setUserSession(std::string("s"));
  session->setUserId(std::string("1001"));
  // The quote and bracket would end a single-quoted script string and start a call of their own.
  // The expected statement keeps them as plain characters inside double quotes.
  session->setUser_moible_phone(std::string("138'); alert('x"));
  open(kOwnPage);
  // Both statements are there before finish, so they are sent when the page is requested. Taking
  // the scripts also empties the record, which lets the later checks expect none.
  EXPECT_EQ(takeScripts(), (std::vector<std::string>{"localStorage.setItem(\"UserID\", \"1001\")",
                                                     "localStorage.setItem(\"UserMobile\", \"138'); alert('x\")"}));
  finish();
  follow(kForeignPage);
  EXPECT_TRUE(takeScripts().empty()) << "a foreign page receives nothing";
  finish();
  // The false makes this a frame's request. The host is an own one, but the page around it is
  // still foreign, and that decides.
  follow("https://m.lacquer.example/frame.html", false);
  EXPECT_TRUE(takeScripts().empty()) << "an own frame inside a foreign page receives nothing";

  session->loginOut();
  // After the logout an own page gets removals instead of values, so nothing of the former user
  // stays in its storage. The www host counts as own, like the m host.
  follow("https://www.lacquer.example/b.html");
  EXPECT_EQ(takeScripts(), (std::vector<std::string>{"localStorage.removeItem(\"UserID\")",
                                                     "localStorage.removeItem(\"UserMobile\")"}));
}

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
  // The document's title still reaches webTitle; the label alone stays with the base title.
  fixed->h5WebView()->finishLoadForTests("别的标题");
  EXPECT_EQ(fixed->titleLabel()->text(), "活动");
  EXPECT_EQ(fixed->webTitle(), "别的标题");
}

TEST_F(WebContainer, FailedLoadShowsATipUnlessCancelled) {
  open(kOwnPage);
  page().failLoadForTests(kit::Error{kit::kURLErrorDomain, kit::url_error::kCancelled, ""});
  EXPECT_EQ(tipText(), "");
  // A second load, this time ended by a real error, shows that the silence above came from the
  // cancelled code.
  follow("https://m.lacquer.example/slow.html");
  page().failLoadForTests(kit::Error{kit::kURLErrorDomain, kit::url_error::kTimedOut, ""});
  EXPECT_EQ(tipText(), "加载失败");
}

TEST_F(WebContainer, ProgressBarRunsOnceAndHides) {
  open(kOwnPage);
  // The clock moves when the test advances it, so the steps are exact: 0.8 after 0.25 s of
  // loading, full but still visible 0.35 s after the finish, and hidden by 0.45 s.
  lqtest::clock().advance(0.25);
  ASSERT_TRUE(web->progressView());
  EXPECT_DOUBLE_EQ(web->progressView()->progress(), 0.8);
  finish();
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
  web->goBack();
  // Going back is a load too, and has to finish before the page counts as being at its first
  // entry.
  finish();
  EXPECT_EQ(page().request()->url, kOwnPage);
  EXPECT_EQ(nav->topViewController(), web) << "one step back in the page first";
  EXPECT_TRUE(web->closeBtn()->isHidden());
  // With no history left in the page, the same call now pops the screen.
  web->goBack();
  settle();
  EXPECT_EQ(nav->topViewController(), root);
  EXPECT_TRUE(web->titleLabel()->isHidden());
}

TEST_F(WebContainer, ClosingFollowsTheFlags) {
  auto second = kit::make<kit::ViewController>();
  second->init();
  // Makes the stack root, second, web. A plain pop would leave two controllers, so the single one
  // expected below proves the return to the root.
  nav->pushViewController(second, false);
  web->setIsBackToRoot(true);
  open(kOwnPage);
  web->closeWebWith();
  settle();
  EXPECT_EQ(nav->viewControllers().size(), 1u);

  auto presented = kit::make<VZWebViewController>();
  presented->initWithShowBackButton(true);
  // This screen is the root of its own modal navigation controller and has nothing to pop to, so
  // closing has to dismiss the modal.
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
  // rfind from position 0 is a prefix test: the value is the system's agent, a slash and then a
  // suffix.
  EXPECT_EQ(registered->rfind(kit::WebView::systemUserAgent() + "/", 0), 0u);
  // Appearing again runs the registration a second time; appending to the stored value would make
  // it grow.
  web->viewWillAppear(false);
  EXPECT_EQ(kit::UserDefaults::standard().stringForKey("UserAgent"), registered) << "no second suffix";
}

}  // namespace
