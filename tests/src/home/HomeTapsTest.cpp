// What the user taps on the Home tab: the five entries and the open-a-shop flow, the
// customer-service menu and its desk, banners, tiles and goods, the badge, the at-home entry and
// the back-to-top button.
#include <gtest/gtest.h>

#include <algorithm>

#include "HomeScreenFixture.h"
#include "account/VZActViewController.h"
#include "account/VZLoginViewController.h"
#include "app/VZWebViewController.h"
#include "booking/VZOrderToHomeInfoVC.h"
#include "booking/VZSubscribeToHomeVC.h"
#include "chat/VZRequestVC.h"
#include "chat/VZServiceVC.h"
#include "chat/VZTicketVC.h"
#include "common/SDKCallLog.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "goods/VZSearchOrderVC.h"
#include "kf5/KFConfig.h"
#include "kit/controls/Button.h"
#include "kit/system/Application.h"
#include "service/VZInterface.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZBannerItem.h"
#include "shop/VZShopController.h"
#include "ui/chat/VZHomeServiceView.h"

namespace {

using hometest::json;
using hometest::ok;

class HomeTaps : public hometest::HomeScreenTest {
 protected:
  template <class T>
  std::shared_ptr<T> topAs() const {
    return std::dynamic_pointer_cast<T>(top());
  }
  template <class T>
  std::shared_ptr<T> presentedAs() const {
    auto presented = root->presentedViewController();
    if (!presented) presented = nav->presentedViewController();
    auto presentedNav = std::dynamic_pointer_cast<kit::NavigationController>(presented);
    return std::dynamic_pointer_cast<T>(presentedNav ? presentedNav->topViewController() : presented);
  }
  void backToHome() {
    if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
    nav->popToRootViewControllerAnimated(false);
    session()->setIsShowingLogin(false);
    settle();
  }
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
      if (call.operation == "event") out.push_back(call.arguments.at(0));
    return out;
  }
  std::shared_ptr<VZHomeServiceView> menu() const {
    for (const auto& v : window->subviews())
      if (auto menu = std::dynamic_pointer_cast<VZHomeServiceView>(v)) return menu;
    return nullptr;
  }
};

TEST_F(HomeTaps, EntriesLogTheirEventAndOpenTheirScreens) {
  open();
  home->clickFirstSectionEntryWith(1);
  settle();
  auto goodsList = topAs<VZSearchOrderVC>();
  ASSERT_TRUE(goodsList);
  EXPECT_EQ(goodsList->filtertype(), 1) << "goods served at the shop";
  backToHome();

  home->clickFirstSectionEntryWith(2);
  settle();
  EXPECT_TRUE(topAs<VZShopController>());
  backToHome();

  home->clickFirstSectionEntryWith(3);
  settle();
  auto mall = topAs<VZWebViewController>();
  ASSERT_TRUE(mall);
  EXPECT_EQ(mall->url(), VZInterface::sharedInstance()->getAPIWithKey("h5WebShop"));
  EXPECT_TRUE(mall->isBackToRoot());
  backToHome();

  home->clickFirstSectionEntryWith(5);
  home->clickFirstSectionEntryWith(-1);
  settle();
  EXPECT_EQ(top(), home) << "no entry beyond the five";
  EXPECT_EQ(events(), (std::vector<std::string>{"click_store", "enter_dianpu", "enter_showmall"}));
}

TEST_F(HomeTaps, OpenAShopWaitsForTheCheckThenAsksForLoginBindingOrOpensThePage) {
  service.hold("mapi/mobile_bind_status");
  open();
  // The check of the first appearance has not answered: the tap waits for a new check.
  home->clickFirstSectionEntryWith(4);
  EXPECT_EQ(loadingText(), "正在获取信息");
  EXPECT_TRUE(service.waitForHeld("mapi/mobile_bind_status", 2));
  service.unhold("mapi/mobile_bind_status");
  service.releaseAll("mapi/mobile_bind_status");
  settle();
  EXPECT_EQ(loadingText(), "");
  EXPECT_TRUE(home->is_check_success());
  EXPECT_EQ(top(), home) << "the user taps again";

  // Logged out.
  home->clickFirstSectionEntryWith(4);
  EXPECT_EQ(tipText(), "登录之后才能建立店铺哦");
  settle();
  EXPECT_TRUE(presentedAs<VZLoginViewController>());
  backToHome();

  // Logged in without a bound number: the binding screen.
  logIn();
  home->setMobile_phone("");
  home->clickFirstSectionEntryWith(4);
  settle();
  ASSERT_TRUE(presentedAs<VZActViewController>());
  EXPECT_TRUE(presentedAs<VZActViewController>()->isBinding());
  backToHome();

  // With a bound number: stored in the session, then the open-a-shop page.
  home->setMobile_phone("13800138000");
  home->clickFirstSectionEntryWith(4);
  settle();
  EXPECT_EQ(session()->user_moible_phone(), "13800138000");
  auto page = topAs<VZWebViewController>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->url(), VZInterface::sharedInstance()->getAPIWithKey("onLineSignStore"));
  EXPECT_TRUE(page->isBackToRoot());
}

TEST_F(HomeTaps, BindCheckReadsItsAnswerAndAFailureAsksAgainNextTime) {
  service.onJson(
      "mapi/mobile_bind_status",
      json{{"code", "1"}, {"content", json::object()}, {"is_login", "1"}, {"mobile_phone", "13900000000"}}.dump());
  open();
  EXPECT_TRUE(home->is_check_success());
  EXPECT_TRUE(home->is_login());
  EXPECT_EQ(home->mobile_phone(), "13900000000");

  service.on("mapi/mobile_bind_status", {500, "oops"});
  home->checkUserBindStatus();
  answered("mapi/mobile_bind_status", 2);
  EXPECT_FALSE(home->is_check_success());
  EXPECT_EQ(tipText(), "") << "a failed check shows nothing";
}

TEST_F(HomeTaps, ServiceMenuNeedsALoginAndStartsTheDeskBeforeItsScreens) {
  kit::Application::sharedApplication().setInstalledSchemesForTests({"telprompt"});
  open();
  home->onServiceBtnClick();
  EXPECT_EQ(tipText(), "您还没有登录呢");
  settle();
  EXPECT_FALSE(menu()) << "no popup";
  EXPECT_TRUE(presentedAs<VZLoginViewController>());
  backToHome();

  logIn();
  struct Row {
    long index;
    bool startsDesk;
  };
  for (const Row& row : {Row{1, false}, Row{0, true}, Row{2, true}, Row{3, true}}) {
    SCOPED_TRACE(row.index);
    SDKCallLog::shared().clear();
    home->serviceBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    auto popup = menu();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->titleLabel()->text(), "客服中心");
    popup->selectIndex(row.index);
    settle();
    EXPECT_FALSE(menu()) << "the popup closes after a choice";
    const auto deskCalls = SDKCallLog::shared().callsOf("KFConfig");
    EXPECT_EQ(std::count_if(deskCalls.begin(), deskCalls.end(),
                            [](const SDKCall& call) { return call.operation == "initializeWithUser"; }),
              row.startsDesk ? 1 : 0);
    switch (row.index) {
      case 1:
        EXPECT_EQ(kit::Application::sharedApplication().openedURLsForTests().back(), "telprompt://400-000-0000");
        break;
      case 0:
        ASSERT_TRUE(topAs<VZServiceVC>());
        EXPECT_TRUE(topAs<VZServiceVC>()->isHideRightButton());
        break;
      case 2:
        ASSERT_TRUE(presentedAs<VZRequestVC>());
        EXPECT_EQ(presentedAs<VZRequestVC>()->gdm(), session());
        break;
      default:
        EXPECT_TRUE(topAs<VZTicketVC>());
    }
    backToHome();
  }
  const auto start = SDKCallLog::shared().callsOf("KFConfig").at(0);
  EXPECT_EQ(start.arguments.at(2), "42@lacquer.example") << "the user's id at the service's mail domain";
  EXPECT_EQ(start.arguments.at(3), "甲漆坊APP");
  EXPECT_EQ(start.arguments.at(4), "(null)") << "no device token";

  // A failed start shows the desk's error and opens nothing.
  KFConfig::shareConfig()->setStartFailureForTests(kit::Error{"KF5", 3, "网络连接失败"});
  home->onServiceBtnClick();
  menu()->selectIndex(0);
  EXPECT_EQ(tipText(), "网络连接失败");
  settle();
  EXPECT_EQ(top(), home);
}

TEST_F(HomeTaps, BadgeShowsTheUnreadCountOnlyForALoggedInUser) {
  struct Row {
    bool loggedIn;
    int64_t unread;
    bool shown;
  };
  for (const Row& row : {Row{true, 3, true}, Row{true, 0, false}, Row{false, 3, false}}) {
    SCOPED_TRACE(std::to_string(row.unread) + (row.loggedIn ? " logged in" : " logged out"));
    if (row.loggedIn)
      logIn();
    else
      session()->loginOut();
    session()->setUnReadMesCount(row.unread);
    open();
    EXPECT_EQ(!home->messageCountLable()->isHidden(), row.shown);
    if (row.shown) {
      EXPECT_EQ(home->messageCountLable()->text(), "3");
    }
    window->setHidden(true);
  }
}

TEST_F(HomeTaps, BannersTilesAndGoodsOpenWhatTheyPointTo) {
  service.onJson("mapi/get_banners",
                 ok(json::array({{{"banner_type", "link_1"}, {"detail", "https://example.test/b0"}},
                                 {{"banner_type", "link_1"}, {"detail", "https://example.test/b1"}}})));
  service.onJson("mapi/get_activity_banners", ok(hometest::activities(4)));
  open();
  answered("mapi/get_activity_banners", 1);
  ASSERT_EQ(home->dataOfbannerArray().size(), 2u);

  struct Row {
    long index;
    const char* opens;  // nullptr: nothing
  };
  for (const Row& row : {Row{1, "https://example.test/b1"}, Row{-3, "https://example.test/b0"}, Row{2, nullptr}}) {
    SCOPED_TRACE(row.index);
    home->onPlazaCycleViewClick(row.index);
    settle();
    if (row.opens) {
      ASSERT_TRUE(topAs<VZWebViewController>());
      EXPECT_EQ(topAs<VZWebViewController>()->url(), row.opens);
    } else {
      EXPECT_EQ(top(), home);
    }
    backToHome();
  }

  // The fourth activity is the first tile of the second section.
  home->homeCollectionView()->tapItemForTests({2, 0});
  settle();
  ASSERT_TRUE(topAs<VZWebViewController>());
  EXPECT_EQ(topAs<VZWebViewController>()->url(), "https://example.test/a4");
  backToHome();

  home->didSelectItemAtIndexPath(*home->homeCollectionView(), {3, 0});
  settle();
  EXPECT_EQ(top(), home) << "the time cell opens nothing";
  home->didSelectItemAtIndexPath(*home->homeCollectionView(), {3, 1});
  settle();
  auto page = topAs<VZOrderGoodsDetailVC>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->goodsID(), "1");
  EXPECT_EQ(page->storeID(), "101");
}

TEST_F(HomeTaps, AtHomeEntryOpensTheGoodsOrLeadsToTheForm) {
  struct Row {
    const char* name;
    json goods;
    bool loggedIn;
    const char* phone;
  };
  const Row rows[] = {{"goods", hometest::goodsPage(1, 2), false, ""},
                      {"no goods, logged out", json::array(), false, ""},
                      {"no goods, no number", json::array(), true, ""},
                      {"no goods, a number", json::array(), true, "13800138000"}};
  open();
  size_t asked = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    service.onJson("tapi/get_common_goods_list", ok(row.goods));
    if (row.loggedIn)
      logIn();
    else
      session()->loginOut();
    home->setMobile_phone(row.phone);
    home->clickFirstSectionEntryWith(0);
    EXPECT_EQ(loadingText(), "加载中...");
    answered("tapi/get_common_goods_list", ++asked);
    EXPECT_EQ(loadingText(), "");
    EXPECT_EQ(formOf("tapi/get_common_goods_list", asked - 1)["page_size"], "20");
    if (!row.goods.empty()) {
      auto page = topAs<VZSubscribeToHomeVC>();
      ASSERT_TRUE(page);
      ASSERT_EQ(page->listArray().size(), 2u);
      EXPECT_EQ(page->listArray()[1]->goods_id, 2) << "in the service's order";
    } else if (!row.loggedIn) {
      EXPECT_TRUE(presentedAs<VZLoginViewController>());
    } else if (std::string(row.phone).empty()) {
      EXPECT_TRUE(presentedAs<VZActViewController>());
    } else {
      EXPECT_TRUE(topAs<VZOrderToHomeInfoVC>());
    }
    backToHome();
  }
  const auto logged = events();
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "click_home"), 4);

  // Cancelled while the request runs: the answer opens nothing.
  service.onJson("tapi/get_common_goods_list", ok(hometest::goodsPage(1, 2)));
  service.hold("tapi/get_common_goods_list");
  home->clickFirstSectionEntryWith(0);
  EXPECT_TRUE(service.waitForHeld("tapi/get_common_goods_list", 1));
  home->cancelToHome = true;
  service.releaseAll("tapi/get_common_goods_list");
  settle();
  EXPECT_EQ(top(), home);

  // Offline: the tip and nothing else.
  setReachable(false);
  home->clickFirstSectionEntryWith(0);
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络");
  EXPECT_EQ(loadingText(), "");
}

TEST_F(HomeTaps, BackToTopShowsOnTheWayUpPastTheDeadBand) {
  service.onJson("mapi/search_goods", ok(hometest::goodsPage(1, 10)));
  open();
  auto cv = home->homeCollectionView();
  cv->layoutIfNeeded();
  const double bottom = cv->contentSize().height - 667;
  ASSERT_GT(bottom, 600);
  auto button = home->toTopBtn();
  EXPECT_EQ(button->frame(), (kit::Rect{375 - 50, 667 - 50 - 49, 41, 41}));
  struct Row {
    double from, to;
    bool shown;
  };
  const Row rows[] = {
      {500, 490, false},             // 10 points up: no change
      {500, 489, true},              // 11 points up, far from both ends
      {489, 499, true},              // 10 points down: no change
      {489, 500, false},             // 11 points down
      {120, 95, false},              // up into the first 100 points
      {bottom + 20, bottom, false},  // up, but at the bottom of the page
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.from) + " -> " + std::to_string(row.to));
    VZHomeVC::setLastTurnOffsetForTests(row.from);
    button->setHidden(!row.shown ? false : true);  // the opposite of what is expected
    button->setAlpha(row.shown ? 0 : 1);
    const bool before = !button->isHidden();
    cv->setContentOffset({0, row.to});
    settle();
    const bool changes = std::abs(row.to - row.from) > 10;
    EXPECT_EQ(!button->isHidden(), changes ? row.shown : before);
  }

  button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  EXPECT_EQ(cv->contentOffset().y, -64);
}

}  // namespace
