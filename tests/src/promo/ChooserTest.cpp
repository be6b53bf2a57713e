/*
 * Tests the page on which a user picks one red packet for an order or booking and hands it back to
 * the screen that opened it. The opener sets the shop, goods or order ids and perhaps a packet
 * already held, then the page loads its list and marks at most one row. Confirming calls the
 * opener's delegate with the choice and leaves, while going back calls nothing. Further tests
 * follow binding a packet by its code, which reloads the list, and the two halves of the footer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PromoFixture.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationBar.h"
#include "kit/views/Input.h"
#include "promo/redpackets/VZMyRedPackedViewController.h"
#include "promo/redpackets/VZRedCell.h"
#include "promo/redpackets/VZRedEnvelopesController.h"
#include "promo/redpackets/VZRedListFooter.h"
#include "promo/redpackets/redEnvelopesDelegate.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/records/VZRedPacketItem.h"
#include "support/ScreenCheck.h"
#include "ui/popups/VZCustomTextFieldAlterView.h"

namespace {

using namespace promotest;

constexpr const char* kList = "/mapi/get_user_red_packets";
constexpr const char* kBind = "/mapi/bind_user_red_packet";

// Ids are numbers here, while the packet items in the tests hold them as text, so matching a held
// packet also covers the conversion. The value depends on the id: packet 1 is worth 6.
json packet(int64_t id, int64_t type = 1) {
  return {{"red_id", id},
          {"red_type", type},
          {"red_status", 1},
          {"red_value", 5 + id},
          {"red_min_order_val", 50},
          {"red_name", "红包" + std::to_string(id)},
          {"red_end", "2026-12-31 12:00:00"},
          {"display", "1"}};
}

json packets(int64_t count, int64_t first = 1) {
  json list = json::array();
  for (int64_t i = first; i < first + count; ++i) list.push_back(packet(i));
  return {{"red_list", list}};
}

// Keeps null packets too. The length of the list tells whether the opener was called at all, and
// the entry tells what it got, so "called with none" and "not called" stay apart.
struct Opener : redEnvelopesDelegate {
  std::vector<std::shared_ptr<VZRedPacketItem>> got;
  void get(kit::ViewController&, const std::shared_ptr<VZRedPacketItem>& red) override { got.push_back(red); }
};

class Chooser : public PromoPagesTest {
 protected:
  void SetUp() override {
    PromoPagesTest::SetUp();
    signIn();
  }
  // Sets everything an opener would set but does not push, so that a test can change ids or add a
  // held packet before the page loads.
  std::shared_ptr<VZRedEnvelopesController> make(int64_t redType = 1) {
    auto page = kit::make<VZRedEnvelopesController>();
    page->initWithShowBackButton(true, true, true);
    page->setRedType(redType);
    page->setDelegate(opener);
    page->setStore_id("10");
    page->setGoods_id("28");
    return page;
  }
  std::shared_ptr<VZRedEnvelopesController> open(size_t rows, int64_t redType = 1) {
    auto page = push(make(redType));
    // The row count alone would be met at once if no rows were expected, so at least one list
    // request must have been made as well.
    until([&] { return page->redArray().size() == rows && service.requestCount(kList) >= 1; });
    settle();
    return page;
  }
  static std::shared_ptr<VZRedCell> cell(VZRedEnvelopesController& page, int64_t row) {
    return std::dynamic_pointer_cast<VZRedCell>(
        page.tableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRow(row, 0)));
  }
  // Sees visible cells only. A mark on a row that has scrolled away is missed, and such a row has
  // to be scrolled back and checked by itself.
  static std::vector<int64_t> marked(VZRedEnvelopesController& page) {
    std::vector<int64_t> rows;
    for (const auto& c : page.tableView()->visibleCells()) {
      auto red = std::dynamic_pointer_cast<VZRedCell>(c);
      if (red && red->isSelected()) rows.push_back(page.tableView()->indexPathForCell(red.get())->row);
    }
    return rows;
  }
  static void tapRow(VZRedEnvelopesController& page, int64_t row) {
    // The row is brought on screen first and the layout forced, so that its cell exists when the
    // tap arrives.
    page.tableView()->scrollToRowAtIndexPath(kit::IndexPath::indexPathForRow(row, 0),
                                             kit::TableViewScrollPosition::Middle, false);
    page.tableView()->layoutIfNeeded();
    page.tableView()->tapRowForTests(kit::IndexPath::indexPathForRow(row, 0));
  }
  // The dialog is looked for among the window's own subviews, not in the page. Null means that
  // none is open.
  static std::shared_ptr<VZCustomTextFieldAlterView> dialog(kit::Window& window) {
    for (const auto& v : window.subviews())
      if (auto d = std::dynamic_pointer_cast<VZCustomTextFieldAlterView>(v)) return d;
    return nullptr;
  }
  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
};

// The filter is worked out from the values set on the page, so this test needs neither service nor
// window.
TEST(ChooserFilter, TheShopFilterFollowsTheShopIdThenTheDealsKind) {
  auto deal = [](std::optional<int64_t> kind) {
    auto d = kit::make<VZCouponsItem>();
    d->coupons_type = kind;
    return d;
  };
  auto order = [](std::optional<json> shops) {
    auto o = kit::make<myCouponsItem>();
    if (shops) o->store_list = std::make_shared<json>(*shops);
    return o;
  };
  // A shop id is returned as it is, even beside a deal with its own shops. Without one, only kind
  // 1 with a filled list gives ids, joined by commas whether they come as numbers or text: 3 and
  // "5" become "3,5". Every other row gives a lone comma.
  const struct {
    const char* name;
    std::string storeId;
    std::shared_ptr<VZCouponsItem> info;
    std::shared_ptr<myCouponsItem> item;
    std::string filter;
  } rows[] = {
      {"a shop id wins", "7", deal(1), order(json::array({3, 5})), "7"},
      {"kind 0", "", deal(0), order(json::array({3, 5})), ","},
      {"no deal reads kind 0", "", nullptr, nullptr, ","},
      {"kind 1 with its shops", "", deal(1), order(json::array({3, "5"})), "3,5"},
      {"kind 1 with an empty list", "", deal(1), order(json::array()), ","},
      {"kind 1 without a list", "", deal(1), order(std::nullopt), ","},
      {"another kind", "", deal(2), order(json::array({3})), ","},
  };
  for (const auto& row : rows) {
    auto page = kit::make<VZRedEnvelopesController>();
    page->setStore_id(row.storeId);
    page->setOrderInfo(row.info);
    page->setMyItem(row.item);
    EXPECT_EQ(page->shopFilter(), row.filter) << row.name;
  }
}

TEST_F(Chooser, EveryPageOfTheListCarriesTheSameParametersButThePage) {
  service.onJson(kList, ok(packets(1)));
  // An order id wins over a goods id: the first row sets both, yet only coupons_id is sent. The
  // text "(null)" counts as no goods id, and then the shop, status and type are left out too,
  // although the helper has set a shop.
  const struct {
    const char* name;
    std::string orderId, goodsId;
    json first;
  } rows[] = {
      {"a deal order",
       "31",
       "28",
       {{"store_id", "10"}, {"red_status", "1"}, {"coupons_id", "31"}, {"red_type", "0"}, {"page", "0"}}},
      {"a booking",
       "",
       "28",
       {{"store_id", "10"}, {"red_status", "1"}, {"goods_id", "28"}, {"red_type", "0"}, {"page", "0"}}},
      {"neither", "", "(null)", {{"page", "0"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Clearing the log for each row makes the count of 1 below mean that opening this page loaded
    // the list once.
    service.clearRequests();
    auto page = make(0);
    page->setOrder_id(row.orderId);
    page->setGoods_id(row.goodsId);
    push(page);
    until([&] { return page->redArray().size() == 1; });
    settle();
    EXPECT_EQ(service.requestCount(kList), 1u);
    EXPECT_EQ(formOf(kList), row.first);
    page->loadMoreData();
    // The reply holds the same packet for either page, so the wait goes by the page number in the
    // latest request and not by the rows.
    until([&] { return formOf(kList)["page"] == "1"; });
    settle();
    json next = row.first;
    next["page"] = "1";
    EXPECT_EQ(formOf(kList), next);
    nav->popViewControllerAnimated(false);
    settle();
  }
}

TEST_F(Chooser, AtMostOnePacketIsMarkedAndConfirmHandsItBack) {
  // Twelve rows are enough to push row 0 off screen when row 11 is tapped, which the next steps
  // rely on.
  service.onJson(kList, ok(packets(12)));
  auto page = open(12);
  EXPECT_TRUE(marked(*page).empty());
  tapRow(*page, 0);
  EXPECT_EQ(marked(*page), (std::vector<int64_t>{0}));
  EXPECT_TRUE(lqtest::showsReadably(*window, {"平台红包", "红包1", "满50元可用", "全国店铺通用", "确认", "绑定红包"}));
  tapRow(*page, 11);  // row 0 is off screen now
  EXPECT_EQ(page->selectItem(), page->redArray()[11]);
  EXPECT_EQ(marked(*page), (std::vector<int64_t>{11}));
  // Back to the top, where row 0 must appear without its old mark. The check on visible rows could
  // not see it while it was off screen.
  page->tableView()->setContentOffset({0, -64});
  page->tableView()->layoutIfNeeded();
  EXPECT_FALSE(cell(*page, 0)->isSelected());
  tapRow(*page, 3);
  tapRow(*page, 3);  // a second tap on the marked row chooses none
  EXPECT_FALSE(page->selectItem());
  EXPECT_FALSE(page->lastIndexPath());
  tapRow(*page, 5);
  tap(page->userButton());
  settle();
  ASSERT_EQ(opener->got.size(), 1u);
  // The opener gets the very object from the page's list, not a copy.
  EXPECT_EQ(opener->got[0], page->redArray()[5]);
  EXPECT_NE(nav->topViewController(), page);

  // Shown again with the opener's packet, which matches a row by its id as text; a tap on the
  // marked row and "确认" hand back nothing.
  auto held = kit::make<VZRedPacketItem>();
  // Ids start at 1, so the packet with id "2" is row 1. The held object is not one of the page's
  // own, so only the id can match.
  held->red_id = "2";
  page->setSelectItem(held);
  push(page);
  EXPECT_EQ(marked(*page), (std::vector<int64_t>{1}));
  tapRow(*page, 1);
  tap(page->userButton());
  settle();
  ASSERT_EQ(opener->got.size(), 2u);
  // The opener was called a second time, now with a null packet, because the tap had cleared the
  // mark.
  EXPECT_FALSE(opener->got[1]);
}

TEST_F(Chooser, TheOpenersPacketComesBackUnchangedAndTheBackButtonHandsNothing) {
  service.onJson(kList, ok(packets(2)));
  auto held = kit::make<VZRedPacketItem>();
  held->red_id = "99";  // not among the rows
  auto page = make();
  page->setSelectItem(held);
  push(page);
  until([&] { return page->redArray().size() == 2; });
  settle();
  EXPECT_TRUE(marked(*page).empty());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"平台红包", "红包1", "确认", "绑定红包", "查看我的所有红包"}));
  // Picking a row replaces the held packet on the page, yet the opener hears of it only through
  // the confirm button.
  tapRow(*page, 0);
  nav->popViewControllerAnimated(false);  // back: nothing handed back
  settle();
  EXPECT_TRUE(opener->got.empty());
  page->setSelectItem(held);
  push(page);
  tap(page->userButton());
  settle();
  ASSERT_EQ(opener->got.size(), 1u);
  // The held packet has no row to mark, but it remains the choice and goes back as the same
  // object.
  EXPECT_EQ(opener->got[0], held);
}

TEST_F(Chooser, AnEmptyListShowsItsTextAndTheShopKindHasNoBinding) {
  service.onJson(kList, ok(packets(0)));
  auto page = push(make(0));
  // Waits until the label has its text, not just until the label exists.
  until([&] { return page->emptyLabel() && !page->emptyLabel()->text().empty(); });
  settle();
  EXPECT_EQ(page->title(), "店铺红包");
  ASSERT_TRUE(page->emptyLabel());
  EXPECT_EQ(page->emptyLabel()->text(), VZRedEnvelopesController::kEmptyText);
  EXPECT_FALSE(page->emptyLabel()->isHidden());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"店铺红包", VZRedEnvelopesController::kEmptyText, "确认"}));
  // The bind button sits in the navigation bar itself, so its absence is checked among the bar's
  // subviews.
  for (const auto& v : nav->navigationBar()->subviews()) {
    auto button = std::dynamic_pointer_cast<kit::Button>(v);
    EXPECT_FALSE(button && button->titleForState(kit::ControlStateNormal) == std::string("绑定红包"));
  }
}

TEST_F(Chooser, BindingACodeReloadsTheFirstPage) {
  // The second answer has two packets and the first has one. Ending with exactly two rows shows
  // that the reload replaces the list; adding to it would give three.
  service.onSequence(kList, {{200, ok(packets(1))}, {200, ok(packets(2))}});
  service.onJson(kBind, ok());
  auto page = open(1);
  ASSERT_FALSE(page->rightBtn()->isHidden());
  tap(page->rightBtn());
  settle();
  auto box = dialog(*window);
  ASSERT_TRUE(box);
  box->inPutTextField()->setText("   ");
  tap(box->okButton());
  EXPECT_EQ(tipText(), "请输入红包兑换码!~");
  EXPECT_EQ(dialog(*window), box);  // the dialog stays open
  EXPECT_EQ(service.requestCount(kBind), 0u);
  settle(3);
  box->inPutTextField()->setText(" LQ2026 ");
  tap(box->okButton());
  waitFor(kBind);
  until([&] { return page->redArray().size() == 2; });
  // Blanks count only for the refusal above. A code with other characters is sent as typed, with
  // its outer blanks.
  EXPECT_EQ(formOf(kBind), (json{{"red_code", " LQ2026 "}}));
  EXPECT_EQ(formOf(kList)["page"], "0");
  EXPECT_EQ(tipText(), "绑定成功");

  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(page->rightBtn()->isHidden());  // the bar is shared with the next screens
}

TEST_F(Chooser, BindingNeedsANetworkAndALogin) {
  service.onJson(kList, ok(packets(1)));
  auto page = open(1);
  setOffline();
  page->bindRed();
  EXPECT_EQ(tipText(), "当前没有网络,请检查您的网络");
  EXPECT_FALSE(dialog(*window));
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  settle(3);
  // Both the session and the user id are cleared to make the user signed out.
  session().setUserSession(std::nullopt);
  session().setUserId(std::nullopt);
  page->bindRed();
  EXPECT_EQ(tipText(), "您还没有登录呢,请您登录!~");
  settle(3);
  // Calls the dialog's callback directly, as if the login had ended while the dialog was open. It
  // checks the login again, with its own message, before sending anything.
  page->clickOkButtonOfCustomTextFieldWithText("LQ2026");
  EXPECT_EQ(tipText(), "亲，您还没有登录呢!");
  EXPECT_EQ(service.requestCount(kBind), 0u);
}

TEST_F(Chooser, TheFooterLeadsToMyPacketsAndTheRules) {
  service.onJson(kList, ok(packets(1)));
  auto page = open(1);
  auto footer = page->footerView();
  ASSERT_TRUE(footer);
  // Converting to no view gives window coordinates, which the touches below need. They still fit
  // after the first screen is popped, as the page returns to the same place.
  const auto box = footer->convertRect(footer->bounds(), nullptr);
  // The footer is split at its centre: 40 points to the left opens the user's packets, while the
  // centre itself already belongs to the rules.
  kit::input::tap(kit::Point{box.midX() - 40, box.midY()});
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZMyRedPackedViewController>(nav->topViewController()));
  nav->popViewControllerAnimated(false);
  settle();
  kit::input::tap(kit::Point{box.midX(), box.midY()});  // exactly the centre: the rules
  settle();
  EXPECT_NE(nav->topViewController(), page);
  EXPECT_FALSE(std::dynamic_pointer_cast<VZMyRedPackedViewController>(nav->topViewController()));
}

}  // namespace
