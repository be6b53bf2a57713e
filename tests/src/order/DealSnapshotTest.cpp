// The group-deal snapshot of a bought voucher against the loopback service: its state table, the
// blocks of the deal page read-only, the way to the deal's current page and to its shop, the
// shop's stars and the page as a person sees it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "deal/VZVoucherController.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/PageControl.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Reachability.h"
#include "lq/views/StarRatingView.h"
#include "order/VZVoucherShotVC.h"
#include "service/orders/VZCouponsItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZStoreDetailController.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/deal/VZPurchaseNotes.h"
#include "ui/deal/VZTopBuyView.h"
#include "ui/deal/VZVoucherDetail.h"
#include "ui/deal/VZVoucherTopNameView.h"
#include "ui/lists/ASScroll.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/shop/VZShopInfoView.h"

namespace ordertest {
namespace {

using nlohmann::json;

// Opens the snapshot page of a bought deal against a loopback service and reads its blocks, its
// tips and the screens it leads to. serve() registers the snapshot and the shop's rating and has
// to run before open(), which pushes a new page over a new root. built() then waits for the reply
// to be laid out, so the tests touch the blocks only after it. A test that opens several pages
// hides the window in between. The user stays signed out unless a test signs in.
std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// The bought deal as the snapshot keeps it: its own fields sit in "extinfo", its id in "id".
json dealShot(const json& status = 4) {
  json d = {
      {"id", 31},
      {"coupons_name", "法式美甲双人套餐"},
      {"real_price", "99.90"},
      {"market_price", "168.00"},
      {"store_id", 12},
      {"store_info", {{"store_id", 12}, {"store_name", "指尖艺术美甲店"}, {"store_address", "朝阳区三里屯路19号"}}},
      {"extinfo", {{"coupons_cover", "cover31"}, {"remark", "周末可用"}, {"use_rule", "每人限用一张"}}}};
  // A null status leaves the key out altogether, which stands for a record without any state.
  if (!status.is_null()) d["coupons_status"] = status;
  return d;
}

class DealSnapshot : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    // One test below switches this to offline and back again.
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }
  void serve(const json& deal = dealShot()) {
    service.onJson("mapi/get_goods_snapshot", answer(deal));
    service.onJson("mapi/get_evaluation_info_of_a_store", answer({{"total_store_grade", {{"average_grade", 4.5}}}}));
  }
  std::shared_ptr<VZVoucherShotVC> open(const std::string& orderId = "LQ20261210001") {
    // Each call replaces both the root and the page, so a test can open the page repeatedly
    // without leftovers on the stack.
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = std::dynamic_pointer_cast<VZVoucherShotVC>(VZRoutes::voucherShot(orderId));
    nav->pushViewController(page, false);
    // Lays the page out at once, without waiting for any reply.
    window->layoutIfNeeded();
    return page;
  }
  // The cover view is null until the snapshot has arrived, so its presence marks the built page.
  // The extra settling gives requests sent after that time to go out; false means that the cover
  // never came.
  bool built() {
    const bool ok = lqtest::runUntil([&] { return page->bannerScro() != nullptr; });
    settle();
    return ok;
  }
  static void settle() {
    lqtest::runUntil([] { return false; }, 0.3);
  }
  // The leading :: is needed because the fixture's own window member hides the free function of
  // that name.
  std::string tip() { return lqtest::hudText(*::window(*page), kTipViewTag); }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZVoucherShotVC> page;
};

TEST_F(DealSnapshot, TheStateDecidesBetweenTheLinkAndTheLabelOverTheCover) {
  // A status sent as the text "4" counts like the number 4, and a missing one is shown like 5.
  struct Case {
    json status;
    const char* label;  // over the cover; none for the link
  } cases[] = {{4, nullptr}, {"4", nullptr}, {6, "已售罄"}, {8, "已过期"}, {5, "已下架"}, {json(), "已下架"}};
  for (const auto& c : cases) {
    serve(dealShot(c.status));
    open();
    ASSERT_TRUE(built());
    // Printed as JSON, so the text "4" keeps its quotes and the missing status reads null.
    const std::string at = "coupons_status " + c.status.dump();
    if (!c.label) {
      EXPECT_TRUE(page->statusTipLabel()->isHidden()) << at;
      EXPECT_EQ(page->tipLabel()->text(), "您当前查看的是团购信息快照，") << at;
      ASSERT_TRUE(page->detailButton()) << at;
      EXPECT_EQ(page->detailButton()->titleForState(kit::ControlStateNormal), "点击查看最新详情");
      EXPECT_EQ(page->detailButton()->titleColorForState(kit::ControlStateNormal), colorWithHex(0xFF4770));
      // The link starts exactly where the sentence ends, so the two read as one line.
      EXPECT_DOUBLE_EQ(page->detailButton()->frame().origin.x, page->tipLabel()->frame().maxX()) << at;
    } else {
      EXPECT_FALSE(page->statusTipLabel()->isHidden()) << at;
      EXPECT_EQ(page->statusTipLabel()->text(), c.label) << at;
      // The sentence closes with a full stop here, not the comma that leads into the link.
      EXPECT_EQ(page->tipLabel()->text(), "您当前查看的是团购信息快照。") << at;
      EXPECT_FALSE(page->detailButton()) << at;
    }
    // Puts this page away before the next round shows another.
    window->setHidden(true);
  }
}

TEST_F(DealSnapshot, AsksOnlyWithAnOrderAndLaysTheBlocksOutReadOnly) {
  // An empty order number must send no request at all; nothing has been served yet at this point.
  open("");
  settle();
  EXPECT_EQ(page->title(), "团购");
  EXPECT_EQ(service.requestCount(), 0u);
  EXPECT_FALSE(page->bannerScro());
  window->setHidden(true);

  serve();
  open();
  ASSERT_TRUE(built());
  auto sent = requestsTo("mapi/get_goods_snapshot");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].field("order_id"), "LQ20261210001");
  EXPECT_FALSE(sent[0].hasField("type"));
  // The record's own fields come from its extra information and its id.
  const auto& deal = *page->vouchitem();
  // The record has no coupons_id of its own: 31 comes from "id", and the cover and the rule come
  // from "extinfo".
  EXPECT_EQ(deal.coupons_id, 31);
  EXPECT_EQ(deal.coupons_cover, "cover31");
  EXPECT_EQ(deal.use_rule, "每人限用一张");
  // A still cover at the 300 × 300 size, no buy button, the shop's buttons off.
  auto cover = page->bannerScro();
  ASSERT_EQ(cover->arrOfImages().size(), 1u);
  EXPECT_NE(cover->arrOfImages()[0].find("cover31_300_300"), std::string::npos);
  EXPECT_FALSE(cover->autoScrolling());
  // Either no page control or a hidden one will do; the same goes for the buy button below.
  EXPECT_TRUE(!cover->pageControl() || cover->pageControl()->isHidden());
  EXPECT_TRUE(!page->topBuyView()->buyBtn() || page->topBuyView()->buyBtn()->isHidden());
  EXPECT_FALSE(page->shopInfoView()->phoneButton()->isEnabled());
  EXPECT_FALSE(page->shopInfoView()->onlineServiceButton()->isEnabled());
  // Each block under the one above; the content clears the bottom bar.
  EXPECT_DOUBLE_EQ(page->purchaseView()->frame().origin.y, page->topNameView()->frame().maxY() + 10);
  EXPECT_DOUBLE_EQ(page->shopInfoView()->frame().origin.y, page->purchaseView()->frame().maxY() + 10);
  EXPECT_DOUBLE_EQ(page->detailView()->frame().origin.y, page->shopInfoView()->frame().maxY() + 10);
  // The content ends 62 points below the last block, which leaves room for the bar at the bottom.
  EXPECT_DOUBLE_EQ(page->backScrollView()->contentSize().height, page->detailView()->frame().maxY() + 62);
  EXPECT_DOUBLE_EQ(page->backScrollView()->contentInset().top, 64);
}

TEST_F(DealSnapshot, TheLinkOpensTheDealAsOfferedAndTheShopHeadOpensTheShop) {
  serve();
  open();
  ASSERT_TRUE(built());
  page->detailButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  auto live = std::dynamic_pointer_cast<VZVoucherController>(nav->topViewController());
  ASSERT_TRUE(live);
  // The live page gets the deal's id, 31, not the order number the snapshot was asked with.
  EXPECT_EQ(live->couponsID(), 31) << "the number itself";
  EXPECT_EQ(live->type(), 0);
  nav->popViewControllerAnimated(false);
  settle();
  // Despite its name this goes forward, to the shop's page.
  page->shopInfoView()->clickBackButton();
  settle();
  auto shop = std::dynamic_pointer_cast<VZStoreDetailController>(nav->topViewController());
  ASSERT_TRUE(shop);
  // The shop id is served as the number 12 and handed on as text.
  EXPECT_EQ(shop->store_id(), "12");
}

TEST_F(DealSnapshot, TheShopsStarsAreLoadedByTheShopAndAFailureEmptiesThem) {
  serve();
  open();
  ASSERT_TRUE(built());
  ASSERT_TRUE(waitFor("mapi/get_evaluation_info_of_a_store", 1));
  EXPECT_EQ(requestsTo("mapi/get_evaluation_info_of_a_store")[0].field("store_id"), "12");
  EXPECT_EQ(service.requestCount("mapi/get_evaluation_info_of_a_coupons"), 0u) << "no stray request";
  // An average grade of 4.5 out of 5 stars fills 4.5 / 5 = 0.9 of the row.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->shopInfoView()->starView()->scorePercent() == 0.9; }));
  window->setHidden(true);

  // Only the rating fails now; the snapshot reply registered by serve() still stands, so the page
  // itself is built.
  service.onJson("mapi/get_evaluation_info_of_a_store", json{{"code", "0"}, {"message", "评分暂不可用"}}.dump());
  open();
  ASSERT_TRUE(built());
  ASSERT_TRUE(lqtest::runUntil([&] { return tip() == "评分暂不可用"; }));
  // The stars go to 0 when the rating fails, while the tip carries the service's message.
  EXPECT_EQ(page->shopInfoView()->starView()->scorePercent(), 0);
  window->setHidden(true);
  // Lets the tip run out before the next page is opened.
  lqtest::clock().advance(3);

  json noShop = dealShot();
  // Only the id inside store_info is removed. The deal's own store_id of 12 remains, so the
  // unchanged count below shows that it is not used in its place.
  noShop["store_info"].erase("store_id");
  serve(noShop);
  // Counted before opening, as the two pages above have already asked for ratings.
  const size_t asked = requestsTo("mapi/get_evaluation_info_of_a_store").size();
  open();
  ASSERT_TRUE(built());
  EXPECT_EQ(requestsTo("mapi/get_evaluation_info_of_a_store").size(), asked);
}

TEST_F(DealSnapshot, TheOnlineServiceChatsWithTheOwnerOnlyOnlineAndSignedIn) {
  json deal = dealShot();
  // The owner's nickname is expected as the title of the chat at the end.
  deal["store_info"]["store_owner_info"] = {{"user_id", 77}, {"user_nick", "店主小美"}};
  serve(deal);
  open();
  ASSERT_TRUE(built());
  // The action is called directly because the button itself is disabled on this page.
  page->shopInfoView()->onlineServiceAction();
  settle();
  EXPECT_EQ(nav->topViewController(), page) << "signed out: no chat";

  auto gdm = GlobalDataModel::sharedInstance();
  // Signed in before going offline, so that the network is the only thing left to stop the chat.
  gdm->setUserId(std::string("501"));
  gdm->setUserSession(std::string("s"));
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  page->shopInfoView()->onlineServiceAction();
  // The tip is expected at once, with no reply to wait for.
  EXPECT_EQ(tip(), "您当前没有网络,请检查您的网络");
  EXPECT_EQ(nav->topViewController(), page);

  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  page->shopInfoView()->onlineServiceAction();
  settle();
  ASSERT_TRUE(VZRoutes::isChat(*nav->topViewController()));
  EXPECT_EQ(nav->topViewController()->title(), "店主小美");
}

TEST_F(DealSnapshot, AFailedSnapshotLeavesTheBodyEmpty) {
  // Only the snapshot is answered, and with a failure; its message becomes the tip.
  service.onJson("mapi/get_goods_snapshot", json{{"code", "0"}, {"message", "订单不存在"}}.dump());
  open();
  ASSERT_TRUE(lqtest::runUntil([&] { return tip() == "订单不存在"; }));
  EXPECT_FALSE(page->bannerScro());
  // The scroll view exists even so; it merely has no blocks in it.
  EXPECT_TRUE(page->backScrollView()->subviews().empty());
}

TEST_F(DealSnapshot, DrawnOnSaleAndSoldOut) {
  // Pairs a status with the texts particular to it: the link for 4, the label over the cover for
  // 6.
  for (const auto& [status, seen] :
       std::vector<std::pair<int, std::vector<std::string>>>{{4, {"您当前查看的是团购信息快照，", "点击查看最新详情"}},
                                                             {6, {"已售罄", "您当前查看的是团购信息快照。"}}}) {
    serve(dealShot(status));
    open();
    ASSERT_TRUE(built());
    // Time is moved on and the layout brought up to date before the picture is taken.
    lqtest::clock().advance(1);
    window->layoutIfNeeded();
    std::vector<std::string> expected = {"团购", "法式美甲双人套餐", "指尖艺术美甲店"};
    expected.insert(expected.end(), seen.begin(), seen.end());
    // The status is part of the file name, so the two pictures do not overwrite each other.
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-deal-snapshot-" + std::to_string(status) + ".png");
    EXPECT_TRUE(lqtest::showsReadably(*window, expected)) << status;
    window->setHidden(true);
  }
}

}  // namespace
}  // namespace ordertest
