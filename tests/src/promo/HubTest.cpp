/*
 * Covers the screens around a user's red packets: a hub with tiles for coupons and packets, and a
 * page with two tabs. The first tab embeds the packet list and the second a web page, and the
 * header and the swipe view must follow each other. The fixture scripts the list answer and the
 * web address before a page is made, but leaves the user signed out. Tests that need a login sign
 * in themselves, and the others check how the tile and the bind button refuse.
 */
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "app/VZWebViewController.h"
#include "kit/controls/TextField.h"
#include "kit/lists/TableView.h"
#include "kit/views/Input.h"
#include "promo/redpackets/VZMyRedPackedViewController.h"
#include "promo/redpackets/VZRedEnvelopeVC.h"
#include "promo/redpackets/VZRedPacketDetaildViewController.h"
#include "promo/tickets/VZCustomTicketView.h"
#include "promo/tickets/VZMyTicketViewController.h"
#include "support/ScreenCheck.h"
#include "ui/popups/VZCustomTextFieldAlterView.h"

namespace {

using namespace promotest;

constexpr const char* kList = "/mapi/get_user_red_packets";
constexpr const char* kBind = "/mapi/bind_user_red_packet";

// One packet is enough for the page to count as loaded. Its end time carries fractions of a second
// and a zone offset.
json packets() {
  return {{"red_list", json::array({{{"red_id", "1"},
                                     {"red_root_id", "9"},
                                     {"red_type", 1},
                                     {"red_status", 1},
                                     {"red_value", 5},
                                     {"red_min_order_val", 50},
                                     {"red_name", "平台红包"},
                                     {"red_end", "2026-12-31 12:00:00.000+0000"}}})}};
}

class Hub : public PromoPagesTest {
 protected:
  // The list answer is set here because the two-tab page asks for it as soon as it opens. The web
  // address is replaced so that the second tab's target is known exactly.
  void SetUp() override {
    PromoPagesTest::SetUp();
    auto bases = lqtest::loopbackBases(service);
    bases["showMallRedEnvelope"] = "https://m.example/_template/red/list.html";
    lqtest::useEnvironment(bases);
    service.onJson(kList, ok(packets()));
  }
  std::shared_ptr<VZRedEnvelopeVC> openTabs() {
    auto page = kit::make<VZRedEnvelopeVC>();
    page->initWithShowBackButton(true);
    push(page);
    // The embedded list is checked for null first, since it may not exist yet on the first turns
    // of the wait.
    until([&] { return page->MyRedVC() && page->MyRedVC()->redPacketArray().size() == 1; });
    settle();
    return page;
  }
  static std::shared_ptr<VZCustomTextFieldAlterView> dialog(kit::Window& window) {
    for (const auto& v : window.subviews())
      if (auto d = std::dynamic_pointer_cast<VZCustomTextFieldAlterView>(v)) return d;
    return nullptr;
  }
};

TEST_F(Hub, TheRedPacketTileNeedsALogin) {
  auto hub = kit::make<VZMyTicketViewController>();
  hub->initWithShowBackButton(true);
  push(hub);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我的卡券", "我的团购券", "我的红包"}));
  kit::input::tap(hub->redPacketTile());
  settle();
  EXPECT_EQ(nav->topViewController(), hub);
  // Signed out, the tile pushes nothing; a screen is presented over the root controller instead.
  // It must be dismissed before the tile is tried again.
  EXPECT_TRUE(root->presentedViewController());
  root->dismissViewControllerAnimated(false);
  settle();

  signIn();
  kit::input::tap(hub->redPacketTile());
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZMyRedPackedViewController>(nav->topViewController()));
  nav->popViewControllerAnimated(false);
  settle();
  kit::input::tap(hub->couponsTile());
  settle();
  // Only the fact that the coupons tile opens another screen is checked, not which one.
  EXPECT_NE(nav->topViewController(), hub);
}

TEST_F(Hub, TheTwoTabsFollowHeaderAndSwipe) {
  signIn();
  auto page = openTabs();
  EXPECT_EQ(page->headerView()->titlesArray(), (std::vector<std::string>{"预约红包", "商城红包"}));
  EXPECT_EQ(page->swipeView()->frame().y(), 37);
  ASSERT_TRUE(page->MyRedVC());
  // The embedded list knows the outer page, which is what the packet tapped below needs to open
  // its details on the shared navigation stack.
  EXPECT_EQ(page->MyRedVC()->parentVC(), page);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我的红包", "绑定红包", "预约红包", "商城红包", "平台红包"}));

  // A packet tapped in the embedded list opens on the two-tab page's stack.
  page->MyRedVC()->tableView()->tapRowForTests(kit::IndexPath::indexPathForRow(0, 0));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZRedPacketDetaildViewController>(nav->topViewController()));
  nav->popViewControllerAnimated(false);
  settle();

  page->swipeView()->scrollToPage(1, 0);
  // Scrolling by code is followed by the callback that a finished swipe would bring, called by
  // hand. That callback moves the header and the page index to 1.
  page->swipeViewDidEndDecelerating(*page->swipeView());
  EXPECT_EQ(page->headerView()->selectIndex(), 1);
  EXPECT_EQ(page->pageIndex(), 1);
  auto web = std::dynamic_pointer_cast<VZWebViewController>(page->webVC());
  ASSERT_TRUE(web);
  EXPECT_EQ(web->url(), "https://m.example/_template/red/list.html");
  // The web view has to fill the swipe page exactly.
  EXPECT_EQ(web->view()->frame().size, page->swipeView()->bounds().size);
  settle();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我的红包", "绑定红包", "预约红包", "商城红包"}));
  // Now the other direction: choosing in the header moves the swipe view.
  page->didSelectedItemIndex(0);
  EXPECT_EQ(page->swipeView()->currentPage(), 0);
}

TEST_F(Hub, BindingAPacketByItsCode) {
  signIn();
  auto page = openTabs();
  tap(page->rightButton());
  auto box = dialog(*window);
  ASSERT_TRUE(box);
  settle();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"绑定红包兑换码", "请输入兑换码", "确定", "取消"}));

  // Blanks only: refused, the dialog stays.
  box->inPutTextField()->setText("   ");
  tap(box->okButton());
  EXPECT_EQ(tipText(), "请输入红包兑换码!~");
  settle();
  EXPECT_TRUE(box->superview());
  EXPECT_EQ(service.requestCount(kBind), 0u);

  // Sent as typed; success reloads the list's first page at once.
  service.onJson(kBind, ok());
  box->inPutTextField()->setText(" PT1060 ");
  tap(box->okButton());
  waitFor(kBind);
  EXPECT_EQ(formOf(kBind), (json{{"red_code", " PT1060 "}}));
  until([] { return tipText() == "绑定成功"; });
  // The first list request came from opening the page, so the second one is the reload after
  // binding.
  waitFor(kList, 2);
  // Unlike the chooser for an order, this list sends no shop, status or type, only the page.
  EXPECT_EQ(formOf(kList), (json{{"page", "0"}}));
}

TEST_F(Hub, BindingIsRefusedOfflineAndSignedOut) {
  auto page = openTabs();
  // The user has not signed in here, though the list has loaded. The tap shows the login message
  // and no code dialog.
  tap(page->rightButton());
  EXPECT_EQ(tipText(), "您还没有登录呢,请您登录!~");
  EXPECT_FALSE(dialog(*window));
  // Clears away what the refused tap may have presented, so that the button can be tapped again.
  root->dismissViewControllerAnimated(false);
  settle(3);
  setOffline();
  tap(page->rightButton());
  // The user is still signed out, yet the network message appears: the network is checked before
  // the login.
  EXPECT_EQ(tipText(), "当前没有网络,请检查您的网络");
  EXPECT_FALSE(dialog(*window));
}

}  // namespace
