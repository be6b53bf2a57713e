// The group-deal page: how its blocks stack in deal mode and, by the order's state, in voucher mode.
#include "DealPageFixture.h"
#include "deal/VZMyVoucheTop.h"
#include "deal/VZOtherVoucher.h"
#include "deal/evaluateView.h"
#include "deal/myCouponsView.h"
#include "deal/refundDetail.h"
#include "kit/controls/Button.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/web/WebView.h"
#include "support/TextMeasuring.h"
#include "ui/deal/VZPurchaseNotes.h"
#include "ui/deal/VZTopBuyView.h"
#include "ui/deal/VZVoucherDetail.h"
#include "ui/deal/VZVoucherTopNameView.h"
#include "ui/lists/VScrollView.h"
#include "ui/pay/payView.h"
#include "ui/shop/VZShopInfoView.h"

namespace dealtest {
namespace {

double maxY(const std::shared_ptr<kit::View>& v) {
  return v->frame().maxY();
}

TEST_F(DealPageTest, DealModeStacksItsBlocksAndFollowsTheDetailPagesFittingHeight) {
  // Set up before the page opens, because the blocks take their heights from measured text while
  // they are filled.
  lqtest::FixedTextMeasuring measuring;
  openDeal();
  EXPECT_EQ(page->title(), "团购");
  const auto& scroll = page->baseScro();
  const double cover = VZVoucherController::coverHeight();
  // The cover's 221 belongs to a screen 568 high and grows with the height: 221 * 667 / 568 is
  // about 259.52.
  EXPECT_NEAR(cover, 221.0 * 667 / 568, 1e-9);
  EXPECT_EQ(page->bannerScro()->frame().size.height, cover);
  EXPECT_EQ(page->buyView()->frame().origin.y, cover);
  // The 60 is the height of the buy bar, so the name block starts at about 319.52. From here on
  // each block starts 10 below the end of the one before it, so a change in one height moves all
  // that follow.
  EXPECT_EQ(page->topNameView()->frame().origin.y, cover + 60);
  EXPECT_EQ(page->evaluateV()->frame().origin.y, maxY(page->topNameView()) + 10);
  EXPECT_EQ(page->purchaseView()->frame().origin.y, maxY(page->evaluateV()) + 10);
  EXPECT_EQ(page->applyShopView()->frame().origin.y, maxY(page->purchaseView()) + 10);
  EXPECT_EQ(page->detailView()->frame().origin.y, maxY(page->applyShopView()) + 10);
  // The first stacking leaves 9 under the last block; after the detail page has reported its
  // height the gap is 10, as the end of this test checks.
  EXPECT_EQ(scroll->contentSize().height, maxY(page->detailView()) + 9);
  // The deal's own fields came from its extra information and id.
  EXPECT_EQ(page->item()->coupons_id, 31);
  EXPECT_EQ(page->item()->coupons_cover, "cover31");
  EXPECT_EQ(page->evaluateV()->countLabel()->text(), "46条");
  EXPECT_EQ(page->totlaLabel()->text(), "已售 128");

  // The detail page reports its fitting height; 0.4 s later the block and the content follow it.
  auto web = page->detailView()->detailWeb();
  ASSERT_TRUE(web->finishLoadForTests("详情", 900));
  ASSERT_TRUE(web->request());
  EXPECT_EQ(web->request()->url, std::string(kDetailBase) + "31&type=1") << "the deal's detail page";
  // One step stops just short of the 0.4 s delay and the next passes it at 0.41 s, which pins the
  // delay from both sides. The block then is 900 + 35 = 935 high.
  lqtest::clock().advance(0.39);
  EXPECT_NE(page->detailView()->frame().size.height, 935);
  lqtest::clock().advance(0.02);
  EXPECT_EQ(web->frame().size.height, 900);
  EXPECT_EQ(page->detailView()->frame().size.height, 935);
  EXPECT_EQ(scroll->contentSize().height, maxY(page->detailView()) + 10);
}

TEST_F(DealPageTest, TheShopsOtherDealsShowUnderTheNotesAndOpenTheirPage) {
  lqtest::FixedTextMeasuring measuring;
  json others = json::array();
  // Deal 31 is the one being opened; it is in the shop's list so that the test can see it left
  // out.
  for (int64_t id : {30, 31, 32})
    others.push_back(
        {{"id", id}, {"coupons_name", "套餐" + std::to_string(id)}, {"real_price", "20"}, {"market_price", 50}});
  service.onJson(
      "mapi/get_store_all_coupons",
      answer({{"store_info", {{"store_id", 77}, {"store_name", "甲漆坊天河店"}}}, {"coupons_list", others}}));
  openDeal();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->otherVoucher() != nullptr; }));
  // The 77 comes from store_info in the deal's own answer, so this request can be made only once
  // the deal has loaded.
  EXPECT_EQ(requestsTo("mapi/get_store_all_coupons").at(0).field("store_id"), "77");
  const auto& card = page->otherVoucher();
  ASSERT_EQ(card->otherArray().size(), 2u) << "every deal of the shop but this one";
  EXPECT_EQ(card->otherArray()[0]->coupons_name, "套餐30");
  EXPECT_EQ(card->otherArray()[1]->coupons_name, "套餐32");
  // The card goes in between the notes and the shops, and the blocks below it move down by its
  // height and one more gap of 10.
  EXPECT_EQ(card->frame().origin.y, maxY(page->purchaseView()) + 10);
  EXPECT_EQ(page->applyShopView()->frame().origin.y, maxY(card) + 10);
  EXPECT_EQ(page->detailView()->frame().origin.y, maxY(page->applyShopView()) + 10);
  EXPECT_EQ(page->baseScro()->contentSize().height, maxY(page->detailView()) + 9);
  // The second row is index 1 of the filtered list, which is deal 32. Counting in the service's
  // unfiltered list would open deal 31 again.
  card->tapSelf(VZOtherVoucher::kRowTag + 1);
  settle();
  auto opened = std::dynamic_pointer_cast<VZVoucherController>(nav->topViewController());
  ASSERT_TRUE(opened && opened != page);
  // The first request came from openDeal(), the second from the newly opened page, so back() is
  // the one for the tapped deal.
  ASSERT_TRUE(lqtest::runUntil([&] { return requestsTo("mapi/get_coupons_info").size() == 2; }));
  EXPECT_EQ(requestsTo("mapi/get_coupons_info").back().field("coupons_id"), "32") << "the tapped deal";
}

TEST_F(DealPageTest, TheSoldBadgeShowsOnlyForAPositiveCount) {
  // Zero, a negative count and null all leave the badge out; 7 is the one value that creates it.
  for (const json& sold : {json(0), json(-3), json(nullptr), json(7)}) {
    json deal = dealAnswer();
    deal["buy_instance_amount"] = sold;
    openDeal(deal);
    if (sold == 7) {
      ASSERT_TRUE(page->totlaLabel());
      EXPECT_EQ(page->totlaLabel()->text(), "已售 7");
    } else {
      EXPECT_FALSE(page->totlaLabel()) << sold.dump();
    }
    // Each round shows a new page, so the old window is hidden before the next one opens.
    window->setHidden(true);
  }
}

TEST_F(DealPageTest, TheBuyBarFloatsAboveTheThresholdAndReturnsAtIt) {
  openDeal();
  // About 259.52 - 64 = 195.52, the offset at which the bar's place in the content meets the lower
  // edge of the navigation bar.
  const double threshold = VZVoucherController::coverHeight() - 64;
  auto& scroll = *page->baseScro();
  auto bar = page->buyView();
  // The comparison is strict: at the threshold itself the bar still belongs to the scroll view,
  // and half a point further it floats.
  scroll.setContentOffset({0, threshold});
  EXPECT_FALSE(page->floating());
  EXPECT_EQ(bar->superview().get(), page->baseScro().get());
  scroll.setContentOffset({0, threshold + 0.5});
  EXPECT_TRUE(page->floating());
  // Floating changes the bar's parent, so its origin is then measured in the page's view and stays
  // at 64 below the scroll view's top.
  EXPECT_EQ(bar->superview().get(), page->view().get());
  EXPECT_EQ(bar->frame().origin.y, scroll.frame().origin.y + 64);
  EXPECT_TRUE(bar->shadow());
  // Going back uses the same threshold with no margin. The bar returns to its old parent and
  // place, and the shadow it had while floating is removed.
  scroll.setContentOffset({0, threshold});
  EXPECT_FALSE(page->floating());
  EXPECT_EQ(bar->superview().get(), page->baseScro().get());
  EXPECT_EQ(bar->frame().origin.y, VZVoucherController::coverHeight());
  EXPECT_FALSE(bar->shadow());
}

TEST_F(DealPageTest, NoDealIdOrAnotherTypeLoadsNothing) {
  // Type 0 is deal mode but no id was set, and type 2 is neither deal nor voucher mode. The first
  // still gets its title, the second has none, and neither adds a block.
  for (int64_t type : {0, 2}) {
    auto vc = kit::make<VZVoucherController>();
    vc->initWithShowBackButton(true);
    vc->setType(type);
    push(vc);
    settle();
    EXPECT_TRUE(page->baseScro()->subviews().empty()) << type;
    EXPECT_EQ(page->title(), type == 0 ? "团购" : "") << type;
    window->setHidden(true);
  }
  // Counted after both rounds, so it covers the two of them.
  EXPECT_EQ(service.requestCount("mapi/get_coupons_info"), 0u);
  // An order row without an order number asks for nothing either.
  auto vc = kit::make<VZVoucherController>();
  vc->initWithShowBackButton(true);
  vc->setType(1);
  vc->setItem(orderRow({{"order_id", nullptr}}));
  push(vc);
  settle();
  EXPECT_EQ(service.requestCount("api/get_one_order"), 0u);
}

// Voucher mode: which blocks each state shows, and where.
TEST_F(DealPageTest, VoucherStatesChooseTheirBlocks) {
  // The columns are independent. Codes show in states 0, 2 and 3, the shop in 0, 1, 2 and 4, the
  // refund figures in 3 alone, and the pay bar with the cancel button in 1 alone.
  struct Row {
    int64_t state;
    const char* title;
    bool codes, shop, refund, payBar, refundButton;
    const char* rightButton;  // nullptr: none
  } rows[] = {
      {0, "订单", true, true, false, false, true, nullptr},   {1, "订单", false, true, false, true, false, "取消订单"},
      {2, "订单", true, true, false, false, true, nullptr},   {3, "退款详情", true, false, true, false, false, nullptr},
      {4, "订单", false, true, false, false, false, nullptr}, {5, "订单", false, false, false, false, false, nullptr},
  };
  for (const auto& row : rows) {
    // Each state gets the same three codes, so the differences between rows come from the state
    // and not from the order's content.
    openOrder(row.state, orderAnswer({1, 2, 4}));
    const std::string label = "state " + std::to_string(row.state);
    EXPECT_EQ(page->title(), row.title) << label;
    EXPECT_EQ(bool(page->couponsView()), row.codes) << label;
    EXPECT_EQ(bool(page->applyShopView()), row.shop) << label;
    EXPECT_EQ(bool(page->reDetail()), row.refund) << label;
    EXPECT_EQ(bool(page->payBar()), row.payBar) << label;
    // State 3 has no shop block for the button to stand under; states 1, 4 and 5 show no codes
    // but the order has unused codes: the button follows the codes' rule alone.
    const bool button = row.refundButton || row.state == 4 || row.state == 1 || row.state == 5 || row.state == 3;
    EXPECT_EQ(bool(page->refundButton()), button) << label;
    if (row.rightButton)
      EXPECT_EQ(page->rightBtn()->titleForState(kit::ControlStateNormal), row.rightButton) << label;
    else
      EXPECT_FALSE(page->rightBtn()) << label;
    // The blocks stack 10 apart under the header; the content ends 10 under the last one.
    double y = maxY(page->myVoucherTop()) + 10;
    // The list follows the order on the page: refund figures, codes, shop. A block that is absent
    // is skipped along with its gap, so the next one moves up into its place.
    for (const std::shared_ptr<kit::View>& block : std::initializer_list<std::shared_ptr<kit::View>>{
             page->reDetail(), page->couponsView(), row.state == 3 ? nullptr : page->applyShopView()}) {
      if (!block) continue;
      EXPECT_EQ(block->frame().origin.y, y) << label;
      y = maxY(block) + 10;
    }
    // The pay bar takes 50 off the scroll view's height. In that case the refund button adds
    // nothing to the expected content height; without a pay bar it is the last block and extends
    // it.
    if (page->payBar()) {
      EXPECT_EQ(page->baseScro()->frame().size.height, page->Viewheight() - 50) << label;
    } else if (page->refundButton()) {
      EXPECT_EQ(page->refundButton()->frame().origin.y, y) << label;
      y = maxY(page->refundButton()) + 10;
    }
    EXPECT_EQ(page->baseScro()->contentSize().height, y) << label;
    // The order opens at its top, just below the navigation bar (not under it).
    const auto& bar = page->navigationController()->navigationBar();
    const auto& top = page->myVoucherTop();
    // The two views have different parents, so both edges are converted to window coordinates
    // before they are compared.
    EXPECT_EQ(top->convertRect(top->bounds(), window.get()).minY(),
              bar->convertRect(bar->bounds(), window.get()).maxY())
        << label;
    if (page->couponsView()) {
      EXPECT_EQ(page->couponsView()->rows().size(), 3u) << label;
    }
    window->setHidden(true);
  }
}

TEST_F(DealPageTest, AnUnpaidOrderPastItsValidityGetsNoPayBar) {
  // State 1 would normally bring the pay bar. With the validity ended in 2016 it is withheld and
  // the scroll view keeps its full height, while the order can still be cancelled.
  openOrder(1, orderAnswer({0}), orderRow({{"valid_period_end", "2016-01-01 00:00:00+0000"}}));
  EXPECT_EQ(page->rightBtn()->titleForState(kit::ControlStateNormal), "取消订单");
  EXPECT_FALSE(page->payBar());
  EXPECT_EQ(page->baseScro()->frame().size.height, page->Viewheight());
  window->setHidden(true);
  // The value 28.5 differs from the other prices in the row, so the label proves which field the
  // bar reads and that it pads to two decimals.
  openOrder(1, orderAnswer({0}), orderRow({{"paying_price", "28.5"}}));
  ASSERT_TRUE(page->payBar());
  EXPECT_EQ(page->payBar()->totalLabel()->text(), "￥28.50");
}

// Statuses 4 and 8 both count as refunded, 1 does not. Of 10.00 paid, 1000 fen, one code in three
// gives 333 fen or 3.33, and two in three give 666.67, rounded to 667 or 6.67. Three of three must
// give back the full 10.00.
TEST_F(DealPageTest, RefundFiguresAreTheRefundedShareOfThePaidAmountInWholeFen) {
  struct Row {
    std::vector<int> statuses;
    json paid;
    const char* count;
    const char* amount;
  } rows[] = {
      {{4, 1, 1}, "10.00", "1", "3.33元"},
      {{4, 8, 1}, "10.00", "2", "6.67元"},
      {{8, 8, 8}, "10.00", "3", "10.00元"},
      {{1, 1}, 25, "0", "0.00元"},
  };
  for (const auto& row : rows) {
    // The paid amount is passed on as it stands in the table, as a string or as a number.
    openOrder(3, orderAnswer(row.statuses, row.paid));
    ASSERT_TRUE(page->reDetail());
    EXPECT_EQ(page->reDetail()->refundCount()->text(), row.count) << row.amount;
    EXPECT_EQ(page->reDetail()->refundPrice()->text(), row.amount);
    window->setHidden(true);
  }
}

TEST_F(DealPageTest, AnOrderWithoutCodesOrWithoutAPaidAmountOffersNoRefund) {
  // An order with no codes still gets its codes block, just without rows, but there is nothing to
  // refund and so no button.
  openOrder(0, orderAnswer({}));
  ASSERT_TRUE(page->couponsView());
  EXPECT_TRUE(page->couponsView()->rows().empty());
  EXPECT_FALSE(page->refundButton());
  window->setHidden(true);
  // With no codes there is no share to work out, so the amount stays empty instead of reading
  // "0.00元" as it does for codes of which none is refunded.
  openOrder(3, orderAnswer({}));
  EXPECT_EQ(page->reDetail()->refundPrice()->text(), "") << "no figures without codes";
  window->setHidden(true);
  // Two unused codes would bring the button. The 0 in the order row is enough to withhold it,
  // although the detail's answer still says 10.00.
  openOrder(0, orderAnswer({1, 1}), orderRow({{"pay_price", 0}}));
  EXPECT_FALSE(page->refundButton());
}

}  // namespace
}  // namespace dealtest
