/*
 * Drives a web view through loads, refusals, cancellations, history and scripts, and checks what
 * it reports. A started load stays provisional until a test hook finishes or fails it, a newer
 * load cancels it or, with automatic finishing on, the main run loop turns. PageDelegate turns the
 * callbacks into lines of text, so comparing one vector checks both their order and their values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/core/RunLoop.h"
#include "kit/lists/ScrollView.h"
#include "kit/stores/UserDefaults.h"
#include "kit/web/WebView.h"
#include "support/TestEnvironment.h"

namespace {

struct PageDelegate : kit::WebViewDelegate {
  std::vector<std::string> events;
  bool shouldStartLoadWithRequest(kit::WebView&, const kit::URLRequest& r, kit::WebViewNavigationType type) override {
    // The number is the navigation type as the tests see it: 5 for loadRequest and for the frame,
    // 0 for a page's own request, 2 for going back.
    events.push_back("should " + r.url + " " + std::to_string(static_cast<int>(type)));
    return kit::urlScheme(r.url) == "http" || kit::urlScheme(r.url) == "https";
  }
  void webViewDidStartLoad(kit::WebView& w) override {
    events.push_back("start");
    (void)w;
  }
  void webViewDidFinishLoad(kit::WebView& w) override {
    // Reading the title by script inside the callback shows that the finished page already answers
    // scripts at this point.
    events.push_back("finish " + w.stringByEvaluatingJavaScriptFromString("document.title"));
  }
  void didFailLoadWithError(kit::WebView&, const kit::Error& e) override {
    events.push_back("fail " + std::to_string(e.code));
  }
};

std::shared_ptr<kit::WebView> makeWebView() {
  auto w = kit::make<kit::WebView>();
  w->initWithFrame({0, 0, 375, 667});
  return w;
}

TEST(WebView, TheLocationScriptAnswersTheShownPagesAddressUnlessScripted) {
  auto web = makeWebView();
  EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.location.href"), "") << "no page yet";
  web->loadRequest({"https://m.example.cn/pay?o=1"});
  EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.location.href"), "") << "still loading";
  web->finishLoadForTests("收银台");
  EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.location.href"), "https://m.example.cn/pay?o=1");
  // A scripted result wins over the built-in answer for the same script text.
  web->setScriptResultForTests("document.location.href", "https://m.example.cn/scripted");
  EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.location.href"), "https://m.example.cn/scripted");
}

TEST(WebView, DecidesEveryRequestAndRefusesACustomScheme) {
  auto web = makeWebView();
  auto page = std::make_shared<PageDelegate>();
  web->setDelegate(page);
  kit::URLRequest first{"https://m.example.cn/shop", kit::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData,
                        60};
  web->loadRequest(first);
  EXPECT_TRUE(web->isLoading());
  // request() describes the page being shown, so it stays empty while the first load is only
  // provisional.
  EXPECT_FALSE(web->request().has_value());
  EXPECT_TRUE(web->finishLoadForTests("商城"));
  EXPECT_EQ(web->request()->url, first.url);
  EXPECT_EQ(web->request()->cachePolicy, kit::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData);
  EXPECT_FALSE(web->canGoBack());

  EXPECT_FALSE(web->requestFromPageForTests({"js-closewebview://close"}));
  EXPECT_FALSE(web->isLoading()) << "a refused request changes nothing";
  EXPECT_TRUE(web->requestFromPageForTests({"https://m.example.cn/item#top"}));
  web->requestFromPageForTests({"https://m.example.cn/other"});  // cancels the running load
  web->finishLoadForTests("其他");
  EXPECT_TRUE(web->canGoBack());
  EXPECT_EQ(web->request()->url, "https://m.example.cn/other");
  // The last argument marks this as a frame's request: the delegate is still asked, but no start
  // or finish follows and no load is left to complete.
  EXPECT_TRUE(
      web->requestFromPageForTests({"https://ads.example.org/frame"}, kit::WebViewNavigationType::Other, false));
  EXPECT_EQ(web->request()->url, "https://m.example.cn/other") << "a frame's load leaves the page";

  // Going back is a load of its own, put to the delegate and finished like the others. The
  // cancelled item page left no history entry, so one step back from "other" reaches "shop", the
  // first page.
  web->goBack();
  web->finishLoadForTests("商城");
  EXPECT_FALSE(web->canGoBack());
  EXPECT_TRUE(web->canGoForward());
  // When "other" interrupts "item", the order is fixed: the delegate accepts the new request, the
  // old load fails with -999 (cancelled), and only then does the new one start.
  EXPECT_EQ(page->events,
            (std::vector<std::string>{"should https://m.example.cn/shop 5", "start", "finish 商城",
                                      "should js-closewebview://close 0", "should https://m.example.cn/item#top 0",
                                      "start", "should https://m.example.cn/other 0", "fail -999", "start",
                                      "finish 其他", "should https://ads.example.org/frame 5",
                                      "should https://m.example.cn/shop 2", "start", "finish 商城"}));
}

TEST(WebView, RecordsScriptsAndAnswersWhatTestsScript) {
  auto web = makeWebView();
  web->setScriptResultForTests("getShareInfo()", R"({"title":"t"})");
  EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("localStorage.setItem('UserID', 7)"), "");
  EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("getShareInfo()"), R"({"title":"t"})");
  EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), kit::WebView::systemUserAgent());
  // Scripts are recorded whether or not they have an answer; the unscripted setItem call returned
  // an empty string and is still listed first.
  EXPECT_EQ(web->evaluatedScriptsForTests(),
            (std::vector<std::string>{"localStorage.setItem('UserID', 7)", "getShareInfo()", "navigator.userAgent"}));
  EXPECT_NE(kit::WebView::systemUserAgent().find("iPhone OS 9_3"), std::string::npos);

  // A registered "UserAgent" default reaches web views made afterwards.
  kit::UserDefaults::standard().registerDefaults({{"UserAgent", kit::WebView::systemUserAgent() + "/Lacquer"}});
  // The user agent is settled when a view is made, so this earlier view keeps the plain one.
  EXPECT_EQ(web->userAgent(), kit::WebView::systemUserAgent());
  auto later = makeWebView();
  EXPECT_EQ(later->stringByEvaluatingJavaScriptFromString("navigator.userAgent"),
            kit::WebView::systemUserAgent() + "/Lacquer");
  EXPECT_EQ(later->scrollView()->frame(), (kit::Rect{0, 0, 375, 667}));
}

TEST(WebView, LoadsCanFinishByThemselves) {
  auto web = makeWebView();
  auto page = std::make_shared<PageDelegate>();
  web->setDelegate(page);
  web->setFinishesLoadsAutomaticallyForTests(true);
  web->loadRequest({"https://m.example.cn/a"});
  EXPECT_TRUE(web->isLoading());
  kit::RunLoop::main().runPending();
  EXPECT_FALSE(web->isLoading());
  // No title was given for this load, so nothing follows the space that the delegate writes.
  EXPECT_EQ(page->events.back(), "finish ");
  web->loadRequest({"https://m.example.cn/b"});
  EXPECT_TRUE(web->failLoadForTests({kit::kURLErrorDomain, kit::url_error::kNotConnectedToInternet}));
  EXPECT_EQ(page->events.back(), "fail -1009");
  // The automatic finish of page b may still be queued here. It must not revive a load that has
  // already failed, so the shown page remains a.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(web->request()->url, "https://m.example.cn/a");
}

TEST(WebView, ScriptFileAndDataAddressesFailAtOnceAndLeaveTheRunningLoad) {
  for (const char* url : {"javascript:void(0)", "file:///etc/passwd", "data:text/html,<b>x</b>"}) {
    SCOPED_TRACE(url);
    auto web = makeWebView();
    auto d = std::make_shared<PageDelegate>();
    web->setDelegate(d);
    d->events.clear();
    // Accepts every address without logging the question, so the failure below comes from the web
    // view itself and not from a refusal by the delegate.
    struct Allow : PageDelegate {
      bool shouldStartLoadWithRequest(kit::WebView&, const kit::URLRequest&, kit::WebViewNavigationType) override {
        return true;
      }
    };
    auto allow = std::make_shared<Allow>();
    web->setDelegate(allow);
    web->loadRequest({"https://m.example.cn/a"});
    ASSERT_TRUE(web->isLoading());
    web->requestFromPageForTests(kit::URLRequest{url});
    // The first start belongs to page a, the second start and the -1002 (unsupported URL) to the
    // address under test. A -999 would mean that page a had been cancelled.
    EXPECT_EQ(allow->events, (std::vector<std::string>{"start", "start", "fail -1002"}));
    EXPECT_EQ(web->provisionalRequest()->url, "https://m.example.cn/a") << "the running load goes on";
  }
}

}  // namespace
