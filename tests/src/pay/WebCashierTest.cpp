// The web cashier: its command links, their payloads on old and new systems, the user's items in
// the pay site's local storage, the User-Agent, the success page, the ways back and out, and the
// load failures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Log.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/stores/Settings.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"
#include "kit/system/Reachability.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "lq/HTTPRequest.h"
#include "pay/VZBaiduPayWebVC.h"
#include "service/VZInterface.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/web/VZWebBridge.h"

namespace {

// The host is the domain that SetUp configures, which makes this a page of the pay site.
constexpr char kPayUrl[] = "https://m.lacquer.example/cashier/pay.html?order_id=A1&token=T0K3N";

// The screen that asked for the payment: it returns to its stack's root when the user closes.
class Payer : public kit::ViewController, public VZBaiduPayWebVCDelegate {
 public:
  // The count is raised here alone, so it tells a close by the button from one by the page's
  // command or by going back.
  bool clickClose() override {
    ++closed;
    return true;
  }
  int closed = 0;
};

// open() puts the cashier on top of a Payer, then finish() and link() play the web view's part: a
// load that ends and a link the page asks for. Both let the clock and the main loop run on before
// they return, so a test can check the result at once.
class WebCashier : public ::testing::Test {
 protected:
  void SetUp() override {
    // The success addresses and the pages that get the user's items are judged against this
    // domain, so it is set before any cashier exists.
    kit::Settings::shared().setForTests(VZBaiduPayWebVC::kWebDomainSetting, "m.lacquer.example");
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
    gdm->setUser_moible_phone(std::string("13800138000"));
  }
  void TearDown() override {
    // A test that never called open() has no window, and one that failed in open() may have none
    // either.
    if (window) window->setHidden(true);
  }
  void open(const std::string& url = kPayUrl) {
    payer = kit::make<Payer>();
    payer->init();
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(payer);
    window = lqtest::keyWindow(nav);
    cashier = kit::make<VZBaiduPayWebVC>();
    cashier->initWithShowBackButton(true);
    // The address and the delegate are given before the push, because the load is already under
    // way when open() returns.
    cashier->setUrl(url);
    cashier->setDelegate(payer);
    nav->pushViewController(cashier, false);
    settle();
    // This keeps the web view of the moment. When the cashier makes a new one, as after goBack(),
    // a test must fetch it again.
    web = cashier->h5WebView();
  }
  // The page the web view is loading finishes with the title.
  void finish(const std::string& title = "收银台") {
    ASSERT_TRUE(web->finishLoadForTests(title));
    settle();
  }
  // The page asks for the link; whether the cashier lets it load.
  bool link(const std::string& url) {
    // The answer is taken before settling: it says only whether the link may load, while screens
    // that a command opens appear during settle().
    const bool loads = web->requestFromPageForTests(kit::URLRequest{url});
    settle();
    return loads;
  }
  void settle() {
    lqtest::clock().advance(0.5);
    kit::RunLoop::main().runPending();
  }
  std::string tip() const { return lqtest::hudText(*window, kTipViewTag); }
  // A missing button and a hidden one both count as not shown; a test that must tell them apart
  // asks closeBtn() itself.
  bool closeShown() const { return cashier->closeBtn() && !cashier->closeBtn()->isHidden(); }
  // JSON has braces and quotes that cannot stand in a link as they are, so the payload is
  // percent-escaped.
  static std::string encoded(const nlohmann::json& payload) { return lq::form::percentEscape(payload.dump()); }

  std::shared_ptr<Payer> payer;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<VZBaiduPayWebVC> cashier;
  std::shared_ptr<kit::WebView> web;
};

TEST_F(WebCashier, OpensThePayAddressWithTheFooterAndWithoutTheCloseButton) {
  open();
  // The provisional request is the load that has begun and not ended, so it is looked at before
  // finish().
  ASSERT_TRUE(web->provisionalRequest());
  EXPECT_EQ(web->provisionalRequest()->url, kPayUrl);
  EXPECT_EQ(web->provisionalRequest()->timeoutInterval, 60);
  EXPECT_EQ(web->provisionalRequest()->cachePolicy, kit::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData);
  EXPECT_EQ(cashier->placeLabel()->text(), "网页由 m.lacquer.example 提供");
  EXPECT_EQ(cashier->placeLabel()->frame(), (kit::Rect{0, 79, 375, 20}));
  EXPECT_EQ(web->scrollView()->contentInset().top, 64);
  EXPECT_FALSE(closeShown());
  finish();
  EXPECT_EQ(cashier->titleLabel()->text(), "收银台");
  EXPECT_EQ(cashier->currentUrl(), kPayUrl);
}

TEST_F(WebCashier, TheSixCommandsAreNeverLoadedAndOtherLinksAre) {
  open();
  finish();
  // The js- beginning alone does not make a command; the whole name has to be known.
  EXPECT_TRUE(link("js-other://" + encoded({{"callback", "f"}}))) << "another js- name is a link";
  EXPECT_TRUE(link("https://m.lacquer.example/help.html"));
  EXPECT_FALSE(closeShown()) << "no history yet, no fragment";
  // The help page has to finish before it becomes the page from which the next link is asked.
  finish("帮助");
  EXPECT_TRUE(link("https://m.lacquer.example/help.html#faq"));
  EXPECT_TRUE(closeShown()) << "a fragment, or a page to go back to";

  // The reload command keeps its callback apart, in reloadFunction, and leaves currentFunction
  // unset; js-jumptostore below fills that one.
  EXPECT_FALSE(link("js-reload://" + encoded({{"callback", "again"}, {"loading", "spin"}})));
  EXPECT_EQ(cashier->reloadFunction(), "again");
  EXPECT_EQ(cashier->startFunction(), "spin");
  EXPECT_FALSE(cashier->currentFunction());

  // Command names are matched whatever their case, and this one takes effect although its payload
  // is no JSON.
  EXPECT_FALSE(link("Js-Success://whatever"));
  EXPECT_TRUE(cashier->navigationItem()->hidesBackButton());
  EXPECT_FALSE(cashier->navigationItem()->leftBarButtonItem());

  // The id may come as a number. The store covers the cashier, so it is popped before the next
  // command is tried.
  EXPECT_FALSE(link("js-jumptostore://" + encoded({{"store_id", 12}, {"callback", "done"}})));
  EXPECT_EQ(cashier->currentFunction(), "done");
  ASSERT_NE(nav->topViewController(), cashier);
  EXPECT_TRUE(VZRoutes::isStore(*nav->topViewController()));
  nav->popToViewController(cashier, false);

  EXPECT_FALSE(link("js-jumptoquickphoto://" + encoded({{"order_id", "LQ1"}})));
  EXPECT_NE(nav->topViewController(), cashier) << "the order's snapshot";
  nav->popToViewController(cashier, false);

  EXPECT_FALSE(link("js-connectservice://" + encoded({{"user_id", 88}, {"user_name", "店主"}, {"title", "小美美甲"}})));
  ASSERT_NE(nav->topViewController(), cashier);
  EXPECT_TRUE(VZRoutes::isChat(*nav->topViewController()));
  nav->popToViewController(cashier, false);

  // This comes last because it takes the cashier off the stack.
  EXPECT_FALSE(link("JS-CLOSEWEBVIEW://" + encoded({})));
  EXPECT_EQ(nav->topViewController(), payer);
  EXPECT_EQ(payer->closed, 0) << "the page's close does not tell the delegate";
}

TEST_F(WebCashier, RepliesCallThePagesFunctionsWithTheReplyAsOneTextOnly) {
  open();
  finish();
  EXPECT_FALSE(link("js-jumptostore://" + encoded({{"callback", "pay.done"}, {"loading", "pay.wait"}})));
  // Scripts that ran while the page loaded are already in the list, so the new ones are counted
  // from here.
  const size_t before = web->evaluatedScriptsForTests().size();
  // The order's id holds a quote and a bracket that would end the text and start a second call if
  // it were put into the script raw.
  const nlohmann::json content = {{"order_id", "A1'); alert('x"}};
  // With true the callback function is called with the reply; with false the loading function is
  // called without arguments and the content is not used.
  cashier->webViewCallBackWithCode(1, &content, true);
  cashier->webViewCallBackWithCode(1, nullptr, false);
  const auto& scripts = web->evaluatedScriptsForTests();
  ASSERT_EQ(scripts.size(), before + 2);
  EXPECT_EQ(scripts[before], VZWebBridge::replyScript("pay.done", VZWebBridge::replyText(1, &content)));
  EXPECT_EQ(scripts[before + 1], "pay.wait()");
  // A name that is no page function is never put into a script.
  EXPECT_FALSE(link("js-jumptostore://" + encoded({{"callback", "x);alert(1"}})));
  // No script at all is run: the name refused just now is not used, nor does pay.done from the
  // earlier command step in for it.
  cashier->webViewCallBackWithCode(0, nullptr, true);
  EXPECT_EQ(web->evaluatedScriptsForTests().size(), before + 2);
}

TEST_F(WebCashier, CommandsWithoutTheirIdsOrOnAStrangePageDoNothing) {
  open();
  finish();
  // The commands push screens, so an unchanged depth shows that nothing was opened.
  const size_t depth = nav->viewControllers().size();
  for (const std::string& command :
       {"js-jumptostore://" + encoded({{"shop", 1}}), std::string("js-jumptoquickphoto://%7Bbroken"),
        "js-connectservice://" + encoded({{"title", "x"}})}) {
    kit::ConsoleCaptureForTests console;
    // A command that cannot be carried out is still kept from loading: the first lacks store_id,
    // the second is no JSON and the third lacks user_id.
    EXPECT_FALSE(link(command)) << command;
    EXPECT_EQ(nav->viewControllers().size(), depth) << command;
  }
  // A page of another host may not start a conversation in the user's name.
  EXPECT_TRUE(link("https://other.example/page.html"));
  // The other host's page must have finished loading, since the command is judged by the page that
  // is shown.
  finish("别处");
  EXPECT_FALSE(link("js-connectservice://" + encoded({{"user_id", 88}, {"title", "x"}})));
  EXPECT_EQ(nav->viewControllers().size(), depth);
}

TEST_F(WebCashier, TheConversationNeedsTheNetworkAndASignedInUser) {
  open();
  finish();
  const size_t depth = nav->viewControllers().size();
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  EXPECT_FALSE(link("js-connectservice://" + encoded({{"user_id", 88}, {"title", "x"}})));
  EXPECT_EQ(tip(), "您当前没有网络,请检查您的网络");
  // The network is back before the user signs out, so each of the two conditions is tried alone.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  GlobalDataModel::sharedInstance()->loginOut();
  lqtest::NotificationCounter loggedOut("UserLogOutSuccessNotificationName");
  EXPECT_FALSE(link("js-connectservice://" + encoded({{"user_id", 88}, {"title", "x"}})));
  EXPECT_EQ(nav->viewControllers().size(), depth);
}

TEST_F(WebCashier, PayloadsAreTakenBehindTheSchemeBefore10AndBehindTheLastEqualsFrom10) {
  struct Row {
    const char* system;
    std::string link;
    bool opens, parseFails;
  } rows[] = {
      {"9.3", "js-jumptostore://" + encoded({{"store_id", 12}}), true, false},
      {"9.3", "js-jumptostore://open?data=" + encoded({{"store_id", 12}}), false, true},
      {"10.0", "js-jumptostore://open?a=1&data=" + encoded({{"store_id", 12}}), true, false},
      {"10.0", "js-jumptostore://" + encoded({{"store_id", 12}}), false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.system + (" " + row.link));
    // The version is set before open(), so each row runs on a cashier built under its own system.
    kit::Device::current().setSystemVersionForTests(row.system);
    open();
    finish();
    // Capturing starts once the page has loaded, so only what the command logs is looked at.
    kit::ConsoleCaptureForTests console;
    EXPECT_FALSE(link(row.link));
    EXPECT_EQ(nav->topViewController() != cashier, row.opens);
    EXPECT_EQ(console.contains("json解析失败"), row.parseFails);
    window->setHidden(true);
  }
}

TEST_F(WebCashier, OnlyThePaySitesPagesReceiveTheUsersItems) {
  open();
  // This returns the first script that touches the local storage, or an empty text in which the
  // searches below find nothing.
  auto stored = [&] {
    for (const auto& script : web->evaluatedScriptsForTests())
      if (script.find("localStorage") != std::string::npos) return script;
    return std::string();
  };
  // This is read before finish(): the items are handed over while the first page is still loading.
  const std::string first = stored();
  EXPECT_NE(first.find(VZWebBridge::storageScript("UserID", std::string("501"))), std::string::npos) << first;
  EXPECT_NE(first.find(VZWebBridge::storageScript("UserMobile", std::string("13800138000"))), std::string::npos);
  finish();
  EXPECT_TRUE(link("https://other.example/ad.html"));
  const auto count = [&] {
    size_t n = 0;
    for (const auto& script : web->evaluatedScriptsForTests()) n += script.find("localStorage") != std::string::npos;
    return n;
  };
  // One script carries all the items, so a single match stands for the whole hand-over.
  EXPECT_EQ(count(), 1u) << "a page of another host gets nothing";
  finish("广告");
  // The target belongs to the pay site, but until it has loaded a script would still run in the
  // other host's page, so the count stays at 1.
  EXPECT_TRUE(link("https://m.lacquer.example/cashier/next.html"));
  EXPECT_EQ(count(), 1u) << "nor while another host's page is shown";
}

TEST_F(WebCashier, TheUserAgentIsRegisteredOnceOverManyAppearances) {
  open();
  // Each appearance is a chance to append the application's text again to the stored User-Agent.
  for (int i = 0; i < 3; ++i) {
    cashier->viewWillDisappear(false);
    cashier->viewWillAppear(false);
  }
  const std::string agent = kit::UserDefaults::standard().stringForKey("UserAgent").value_or("");
  const std::string own = VZStringUtil::fetchUserAgent();
  EXPECT_EQ(cashier->userAgent(), own);
  // The sizes are unsigned, so the subtraction below would wrap round if the stored text were
  // shorter.
  ASSERT_GE(agent.size(), own.size());
  EXPECT_EQ(agent.substr(agent.size() - own.size()), own);
  // find() gives the first place of the text; that it equals the last possible one means there is
  // no earlier copy.
  EXPECT_EQ(agent.find(own), agent.size() - own.size()) << "the application's text once";
}

TEST_F(WebCashier, SuccessIsTheSuccessPathOnTheConfiguredDomainOnly) {
  // The host must equal the domain, whatever its case, and the scheme, the port and anything
  // behind the success path do not matter. The domain or the path inside a query, a fragment or
  // another host's path does not count, nor does a host that merely begins with the domain.
  struct Row {
    const char* address;
    bool success;
  } rows[] = {
      {"https://m.lacquer.example/pay/paysuccess?order_id=A1&token=T0K3N", true},
      {"https://M.Lacquer.Example/pay/paysuccess", true},
      {"http://m.lacquer.example:8080/pay/paysuccess/done", true},
      {"https://evil.example/pay/paysuccess", false},
      {"https://evil.example/back?to=m.lacquer.example/pay/paysuccess", false},
      {"https://evil.example/x#m.lacquer.example/pay/paysuccess", false},
      {"https://m.lacquer.example.evil.example/pay/paysuccess", false},
      {"https://m.lacquer.example/cashier?next=/pay/paysuccess", false},
      {"https://m.lacquer.example/pay/payfail", false},
      {"https://m.lacquer.example\\@evil.example/pay/paysuccess", false},
      {"", false},
  };
  for (const Row& row : rows) EXPECT_EQ(VZBaiduPayWebVC::isPaySuccessAddress(row.address), row.success) << row.address;
}

TEST_F(WebCashier, TheSuccessPageIsAnnouncedAtEveryLoadWithoutLoggingItsAddress) {
  lqtest::NotificationCounter success(VZBaiduPayWebVC::kPaySuccessNotification);
  open();
  finish();
  // Capturing starts after the first load, so it covers the visit to the success page.
  kit::ConsoleCaptureForTests console;
  EXPECT_TRUE(link("https://m.lacquer.example/pay/paysuccess?order_id=A1&token=T0K3N"));
  // The title is not the one that shows the close button, yet the page is announced: the address
  // alone decides that.
  finish("付款完成");
  EXPECT_EQ(success.count, 1);
  EXPECT_FALSE(console.contains("T0K3N")) << "the address carries the payment's token";
  // The page before may already have brought the button up, so it is hidden to show that the title
  // brings it back.
  cashier->closeBtn()->setHidden(true);
  web->reload();
  finish("支付成功");
  EXPECT_EQ(success.count, 2);
  EXPECT_TRUE(closeShown()) << "a success page titled 支付成功 shows the close button";
  // The same path and title on another host leave the count at 2.
  EXPECT_TRUE(link("https://evil.example/pay/paysuccess"));
  finish("支付成功");
  EXPECT_EQ(success.count, 2);
}

TEST_F(WebCashier, BackWalksThePagesRestartsThePaySiteAndClosesSilentlyAtTheFirst) {
  open();
  finish();
  EXPECT_TRUE(link("https://m.lacquer.example/cashier/bank.html"));
  finish("选择银行");
  // The old web view is kept for comparison, which also keeps it alive so that a new one cannot
  // have the same address.
  const auto first = web;
  cashier->goBack();
  settle();
  ASSERT_NE(cashier->h5WebView(), first) << "a new web view on the pay address";
  web = cashier->h5WebView();
  ASSERT_TRUE(web->provisionalRequest());
  EXPECT_EQ(web->provisionalRequest()->url, kPayUrl);
  // The current address is filled in only when a page has finished, so it is empty during the
  // restart.
  EXPECT_FALSE(cashier->currentUrl());
  finish();
  // After the restart there is no page behind this one, so going back leaves the cashier without
  // telling the delegate.
  cashier->goBack();
  settle();
  EXPECT_EQ(nav->topViewController(), payer);
  EXPECT_EQ(payer->closed, 0);
}

TEST_F(WebCashier, TheCloseButtonTellsTheDelegateFirstAndFailuresShowATip) {
  open();
  // A cancelled load is no failure to the user, so it brings no tip.
  web->failLoadForTests(kit::Error{kit::kURLErrorDomain, kit::url_error::kCancelled});
  settle();
  EXPECT_EQ(tip(), "");
  // The load before has ended, so a new one is begun for the next failure to end.
  EXPECT_TRUE(web->requestFromPageForTests(kit::URLRequest{kPayUrl}));
  web->failLoadForTests(kit::Error{kit::kURLErrorDomain, -1009});
  settle();
  EXPECT_EQ(tip(), "加载失败");
  lqtest::clock().advance(2);
  ASSERT_TRUE(cashier->closeBtn());
  // The button is hidden on a first page without history, so it is shown by hand to be tapped.
  cashier->closeBtn()->setHidden(false);
  ASSERT_TRUE(cashier->closeBtn()->window()) << "in the navigation bar";
  // The tap returns the view it reached, which proves that nothing lies over the button.
  auto hit = kit::input::tap(cashier->closeBtn());
  EXPECT_EQ(hit, cashier->closeBtn());
  settle();
  EXPECT_EQ(payer->closed, 1);
  EXPECT_EQ(nav->topViewController(), payer);
}

TEST_F(WebCashier, TheShopApplicationPageHasNeitherCloseButtonNorSpinner) {
  // The address comes from the same interface table as the application's other addresses, so the
  // test follows it if it changes.
  const auto signStore = VZInterface::sharedInstance()->getAPIWithKey("onLineSignStore");
  ASSERT_TRUE(signStore);
  open(*signStore);
  finish("开店申请");
  // On other pages a fragment brings up the close button; here it must not.
  EXPECT_TRUE(link(*signStore + "#step2"));
  finish("开店申请");
  // The button does not exist at all, which closeShown() could not tell from a hidden one.
  EXPECT_FALSE(cashier->closeBtn());
  EXPECT_FALSE(cashier->indictorView());
}

TEST_F(WebCashier, TheCashierIsDrawnWithItsTitleAndCloseButton) {
  lqtest::NotificationCounter success(VZBaiduPayWebVC::kPaySuccessNotification);
  open();
  finish();
  // Real markup is loaded here instead of a pretended finish, so there is a page to draw. The base
  // address is the success page, which makes its announcement the sign that loading has ended.
  web->loadHTMLString(
      "<html><head><title>支付成功</title></head><body style=\"background:#fff\"><h1>支付成功</h1>"
      "<p>订单 A1 已支付 ￥88.00</p></body></html>",
      "https://m.lacquer.example/pay/paysuccess?order_id=A1");
  ASSERT_TRUE(lqtest::runUntil([&] { return success.count == 1; }));
  cashier->viewWillAppear(false);
  settle();
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-pay-cashier.png");
  EXPECT_TRUE(closeShown());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"支付成功", "返回首页"}));
  // The text is looked up in the web page itself, apart from the title and the button checked
  // above.
  EXPECT_TRUE(web->rectOfText("订单 A1 已支付 ￥88.00")) << "the page is drawn below the bar";
}

}  // namespace
