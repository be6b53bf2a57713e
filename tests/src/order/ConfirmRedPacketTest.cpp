// The red packet of a new group-deal order on its confirmation page: the row opens the shop
// red-packet chooser of the deal, the chosen packet comes back, lowers the amount and goes with
// the payment.
#include "ConfirmPageFixture.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "order/deals/confirmTop.h"
#include "promo/redpackets/VZRedEnvelopesController.h"
#include "support/ScreenCheck.h"
#include "ui/pay/payView.h"

namespace ordertest {
namespace {

// Takes a red packet through its whole way: the row on the confirmation page opens the chooser,
// the chooser hands a packet back, and the page shows the new amount and sends the packet with the
// payment. The service offers two packets, one below the amount due and one above it. The helpers
// build on each other: openDeal() prepares the order, tapRedRow() opens the chooser, and choose()
// waits for its rows, taps one and confirms. The page's `rItem()` holds the choice between these
// steps.
constexpr const char* kList = "mapi/get_user_red_packets";

// `value` is JSON because the tests send it both as a number (8) and as text ("99.00").
json shopPacket(const std::string& id, const std::string& code, json value) {
  return {{"red_id", id},       {"red_code", code},
          {"red_type", 0},      {"red_status", 1},
          {"red_value", value}, {"red_name", "店铺红包" + id},
          {"display", "1"},     {"red_end", "2026-12-31 12:00:00"}};
}

class ConfirmRedPacket : public ConfirmPageTest {
 protected:
  // The base class has to run first, as it sets up the service and the signed-in user. Paying is
  // answered with "balance".
  void SetUp() override {
    ConfirmPageTest::SetUp();
    service.onJson(
        kList,
        answer({{"total", 2},
                {"red_list", json::array({shopPacket("u1s1", "SH0800", 8), shopPacket("u1s9", "SH9900", "99.00")})}}));
    service.onJson("api/pay_order", answer({{"pay_party", "balance"}}));
  }
  // Opens a new order of deal 7 at shop 10 (which takes shop red packets).
  void openDeal(const Opening& o = {.paying = "30.00", .total = "40.00"}) {
    open(o);
    // `Opening` has no place for these values, so they are set on the page's order record after
    // opening and before the row is tapped.
    page->orderInfo()->coupons_id = 7;
    page->orderInfo()->store_id = 10;
    page->orderInfo()->support_red_packet = 1;
  }
  // Touches each button in the row and then gives the chooser, or the tip that refuses it, time to
  // appear.
  void tapRedRow() {
    ASSERT_TRUE(page->redRow());
    for (const auto& v : page->redRow()->subviews())
      if (auto b = std::dynamic_pointer_cast<kit::Button>(v))
        b->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    settle();
  }
  // The chooser on top with its rows loaded.
  std::shared_ptr<VZRedEnvelopesController> chooser() {
    // Null when another screen is on top, which callers must check. Two is the number of packets
    // served in SetUp().
    auto c = top<VZRedEnvelopesController>();
    if (c) lqtest::runUntil([&] { return c->redArray().size() == 2; });
    return c;
  }
  // Tapping toggles the mark: a row already marked is unmarked, and confirming then hands back no
  // packet. The chooser must be open already.
  void choose(int64_t row) {
    auto c = chooser();
    ASSERT_TRUE(c);
    c->tableView()->tapRowForTests({0, row});
    c->useRedEnvelopes();
    settle();
  }
};

TEST_F(ConfirmRedPacket, TheRowOpensTheDealsShopChooserAndTheChosenPacketLowersThePrice) {
  openDeal();
  EXPECT_EQ(page->redRowValue()->text(), "未使用");
  tapRedRow();
  auto c = chooser();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->redType(), 0);
  EXPECT_TRUE(c->support_red_packet());
  const auto asked = service.requestsTo(kList).back();
  EXPECT_EQ(asked.field("coupons_id"), "7");
  EXPECT_EQ(asked.field("store_id"), "10");
  EXPECT_EQ(asked.field("red_type"), "0");
  EXPECT_EQ(asked.field("red_status"), "1");

  choose(0);
  EXPECT_EQ(top<VZOrderConfirmController>(), page);
  ASSERT_TRUE(page->rItem());
  EXPECT_EQ(page->rItem()->red_id, "u1s1");
  // 30.00 due less the packet's 8 gives 22.00. The total of 40.00 plays no part in it.
  EXPECT_EQ(page->payView()->totalLabel()->text(), "22.00");
  EXPECT_EQ(page->redRowValue()->text(), "-￥8.00");
  EXPECT_EQ(page->confirmTopView()->redValueLabel()->text(), "-￥8.00");
  EXPECT_DOUBLE_EQ(page->confirmTopView()->frame().size.height, confirmTop::kHeight);
  // The pay types move under the taller header, the red-packet row under them.
  EXPECT_DOUBLE_EQ(page->payTypeTableView()->frame().origin.y, 15 + confirmTop::kHeight + 32);
  EXPECT_DOUBLE_EQ(page->redRow()->frame().origin.y, page->payTypeTableView()->frame().origin.y + 260 + 10);

  // The payment carries the packet.
  page->payTypeTableView()->tapRowForTests({0, 0});
  page->pay();
  ASSERT_TRUE(service.waitForRequests(1));
  ASSERT_TRUE(lqtest::runUntil([&] { return !service.requestsTo("api/pay_order").empty(); }));
  // The packet travels as its code and id joined by an underscore: "SH0800" and "u1s1".
  EXPECT_EQ(service.requestsTo("api/pay_order").back().field("red_list"), "SH0800_u1s1");
}

TEST_F(ConfirmRedPacket, ALargerPacketMakesTheOrderFreeAndNoneRestoresIt) {
  openDeal();
  tapRedRow();
  choose(1);  // 99.00 off 30.00
  // 30.00 less 99.00 would be negative; the amount stops at 0.00 and the order becomes free.
  EXPECT_EQ(page->payView()->totalLabel()->text(), "0.00");
  EXPECT_TRUE(page->isFreePay());

  // Opened again with the packet marked; unmarking it and confirming hands back none.
  tapRedRow();
  auto c = chooser();
  ASSERT_TRUE(c);
  // The chooser opens with the page's own packet marked, which is why the same tap now takes it
  // away.
  EXPECT_EQ(c->selectItem(), page->rItem());
  choose(1);
  EXPECT_FALSE(page->rItem());
  EXPECT_FALSE(page->isFreePay());
  EXPECT_EQ(page->payView()->totalLabel()->text(), "30.00");
  EXPECT_EQ(page->redRowValue()->text(), "未使用");
  EXPECT_DOUBLE_EQ(page->confirmTopView()->frame().size.height, 91);
  page->payTypeTableView()->tapRowForTests({0, 0});
  page->pay();
  ASSERT_TRUE(lqtest::runUntil([&] { return !service.requestsTo("api/pay_order").empty(); }));
  // Without a packet the field is left out of the request altogether, not sent empty.
  EXPECT_FALSE(service.requestsTo("api/pay_order").back().hasField("red_list"));
}

// Without `myItem` the page has no price, and the 0.00 it shows is not a real amount due. A packet
// must not turn that into a free order.
TEST_F(ConfirmRedPacket, APacketNeverMakesAnOrderOfUnknownAmountFree) {
  openDeal({.withMyItem = false});
  tapRedRow();
  choose(0);
  ASSERT_TRUE(page->rItem());
  EXPECT_FALSE(page->isFreePay());
  EXPECT_EQ(page->payView()->totalLabel()->text(), "0.00");
}

TEST_F(ConfirmRedPacket, NoChooserForADealWithoutShopPacketsASignedOutUserOrAPaidAgainOrder) {
  openDeal();
  // The deal is refused with a tip and the page stays on top. With the deal allowed again, the
  // signed-out user below must not reach the chooser either, and no packet list may have been
  // requested in either case.
  page->orderInfo()->support_red_packet = 0;
  tapRedRow();
  EXPECT_EQ(tipText(), "该团购不支持店铺红包");
  EXPECT_EQ(top<VZOrderConfirmController>(), page);
  clearTip();

  page->orderInfo()->support_red_packet = 1;
  GlobalDataModel::sharedInstance()->setUserSession(std::nullopt);
  tapRedRow();
  EXPECT_FALSE(top<VZRedEnvelopesController>());
  EXPECT_EQ(service.requestCount(kList), 0u);
  window->setHidden(true);

  // An order paid again, or one that came with its packet, offers no row.
  GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
  open({.rePay = true});
  EXPECT_FALSE(page->redRow());
  window->setHidden(true);
  open({.redValue = "5"});
  EXPECT_FALSE(page->redRow());
}

// Checks the texts as drawn, since a label can hold the right text and still be covered or cut
// off.
TEST_F(ConfirmRedPacket, TheChosenPacketReadsOnThePage) {
  openDeal();
  tapRedRow();
  choose(0);
  settle();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"确认订单", "优惠:", "-￥8.00", "支付方式", "红包", "22.00"}));
}

}  // namespace
}  // namespace ordertest
