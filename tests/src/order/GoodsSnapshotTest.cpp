// The goods snapshot of a booking order against the loopback service: its rows by booking kind,
// the four requests that follow the snapshot in any order of arrival, the off-sale look, the way
// to the goods' current page, the top bar's fade and the page as a person sees it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "goods/VZGoodsDetailEvaHeaderCell.h"
#include "goods/VZGoodsDetailStoreAddressCell.h"
#include "goods/VZGoodsDetailTopView.h"
#include "goods/VZGoodsDetailTradAreaCell.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/StatusBar.h"
#include "kit/system/Reachability.h"
#include "order/VZOrderGoodsDetailShotVC.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZEvalutionItem.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/VZOrderDetailCustomNavView.h"
#include "ui/evaluation/VZEvalutionCell.h"
#include "ui/routes/VZOrderRoutes.h"

namespace ordertest {
namespace {

using nlohmann::json;

// Wraps the content in the envelope of a successful reply, where the code is the text "1" and not
// a number. The failure test writes its own envelope with code "0" and a message.
std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// Names count from 1, so districts(3) gives 商圈1, 商圈2 and 商圈3. The snapshot uses forty of them,
// enough for the collapsed row to have something left to expand.
json districts(size_t n) {
  json out = json::array();
  for (size_t i = 0; i < n; ++i) out.push_back("商圈" + std::to_string(i + 1));
  return out;
}

// The goods of the order as the snapshot keeps it.
json shotAnswer(int64_t isSubscribe = 3, bool onSale = true) {
  // The ids are numbers here, while the tests expect the follow-up requests to carry them as the
  // texts "5" and "77". The shop's id stands twice, at the top and inside store_info; the
  // follow-ups depend on the inner one, as the test with missing ids shows by erasing only that.
  return {{"id", 5},
          {"title", "法式渐变"},
          {"discount_price", "88"},
          {"original_price", "132.5"},
          {"status", onSale ? 1 : 0},
          {"keep_time", 14},
          {"sales_num", 36},
          {"store_id", 77},
          {"goods_info",
           {{"description", "温柔的法式渐变，适合通勤"},
            {"cost_min", 60},
            {"sort_list", {"法式", "通勤"}},
            {"image_list", {"p1", "p2"}}}},
          {"store_info",
           {{"store_id", 77},
            {"is_subscribe", isSubscribe},
            {"store_name", "甲漆坊天河店"},
            {"store_address", "广州市天河路1号"},
            {"extinfo", {{"logo", "logo77"}, {"store_business_district", districts(40)}}}}}};
}

// Compares pixels, not pointers, so two separately loaded copies of a picture count as equal. Size
// and type are checked first because cv::norm needs matching matrices; a largest difference of 0
// then means that every channel of every pixel agrees. A missing picture equals nothing, not even
// another missing one.
bool samePicture(const kit::ImagePtr& a, const kit::ImagePtr& b) {
  if (!a || !b) return false;
  const cv::Mat &x = kit::matOf(*a), &y = kit::matOf(*b);
  return x.size() == y.size() && x.type() == y.type() && cv::norm(x, y, cv::NORM_INF) == 0;
}

// Whether a label under the view shows the text.
bool hasLabel(const kit::View& view, const std::string& text) {
  // Tests the view itself before going down into its subviews, depth first. Only the label's own
  // hidden flag counts: a visible label inside a hidden parent is still found.
  if (auto label = dynamic_cast<const kit::Label*>(&view); label && label->text() == text && !label->isHidden())
    return true;
  for (const auto& sub : view.subviews())
    if (hasLabel(*sub, text)) return true;
  return false;
}

// Tests run serve, then open, then loaded: the answers have to be registered before the push,
// because the page asks for its snapshot once it is opened. Each open replaces root and page, so a
// test that loops over cases reads the newest page, and a table or bar fetched earlier belongs to
// the previous one.
class GoodsSnapshot : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    // Reachability is shared by the whole process, so it is set to a fixed state for each test;
    // otherwise the outcome could depend on the network of the machine or on a test that ran
    // before.
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }
  // Answers for the snapshot and each request that follows it.
  void serve(const json& goods = shotAnswer(), bool newest = true, const char* hasRed = "1") {
    // Registers the answers only; nothing is sent yet. Without a newest evaluation the reply is a
    // count of 0 with no evaluation object. The packet list is always answered, even when the
    // check says no, so a test can tell from the recorded requests whether the page asked for it.
    service.onJson("mapi/get_goods_snapshot", answer(goods));
    service.onJson("mapi/get_evaluation_info_of_a_store",
                   answer({{"total_store_grade", {{"average_grade", 4.5}, {"average_image_grade", 4.5}}}}));
    service.onJson("mapi/get_evaluation_info_of_a_goods", answer({{"evaluation_count", {{"all_count", 12}}}}));
    service.onJson(
        "mapi/get_one_goods_evaluation",
        answer(newest ? json{{"count", 1}, {"evaluation", {{"user_nick", "小美"}, {"evaluation_content", "很好看"}}}}
                      : json{{"count", 0}}));
    service.onJson("mapi/check_store_red_packets_status", answer(hasRed));
    service.onJson("mapi/get_red_packets_list", answer(json::array({{{"red_id", "r1"}, {"red_value", "10"}}})));
  }
  std::shared_ptr<VZOrderGoodsDetailShotVC> open(std::optional<std::string> orderId = "S1001") {
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = std::dynamic_pointer_cast<VZOrderGoodsDetailShotVC>(VZRoutes::orderShot(orderId.value_or("")));
    // The route takes a plain string and cannot carry a missing id, so that case is set on the
    // page afterwards. It has to happen before the push, while the page has not yet acted on its
    // id.
    if (!orderId) page->setOrderID(std::nullopt);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    return page;
  }
  // The snapshot arrived and every request that follows it was answered.
  bool loaded(size_t followUps = 4) {
    // The table appears only once the snapshot was read, so it is awaited first. The second wait
    // adds up requests received on the four paths, not answers taken in; the settle after it gives
    // those answers time to land. The packet list is not part of the sum, and a test that needs
    // one particular part filled waits for that part itself.
    const bool ok = lqtest::runUntil([&] { return page->contentTableView() != nullptr; }) && lqtest::runUntil([&] {
                      return requestsTo("mapi/get_evaluation_info_of_a_store").size() +
                                 requestsTo("mapi/get_evaluation_info_of_a_goods").size() +
                                 requestsTo("mapi/get_one_goods_evaluation").size() +
                                 requestsTo("mapi/check_store_red_packets_status").size() >=
                             followUps;
                    });
    settle();
    return ok;
  }
  static void settle() {
    // The condition is never true, so the loop runs for the full 0.3 and lets pending answers and
    // page changes go through. It suits checks that something did not happen, where there is
    // nothing to wait for.
    lqtest::runUntil([] { return false; }, 0.3);
  }
  // The leading colons pick the free function, since the fixture's own window member would hide it
  // here. The result is dereferenced, so the page has to be in a window when this is called.
  std::string tip() { return lqtest::hudText(*::window(*page), kTipViewTag); }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZOrderGoodsDetailShotVC> page;
};

TEST_F(GoodsSnapshot, OnlyAnOrderIdThatReadsAsTextAsksForTheSnapshot) {
  // A missing id, an empty one, one of blanks only and the text a null prints as all have to count
  // as no id.
  for (std::optional<std::string> id : {std::optional<std::string>(), std::optional<std::string>(""),
                                        std::optional<std::string>("  "), std::optional<std::string>("(null)")}) {
    open(id);
    settle();
    EXPECT_FALSE(page->contentTableView()) << id.value_or("none");
    window->setHidden(true);
  }
  // One count over all four pages: not one of them may have sent anything, neither the snapshot
  // nor a follow-up.
  EXPECT_EQ(service.requestCount(), 0u);

  serve();
  open();
  // Asserted, not just expected, because the at(0) calls below would throw if a request had not
  // been made.
  ASSERT_TRUE(loaded());
  auto sent = requestsTo("mapi/get_goods_snapshot");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].field("order_id"), "S1001");
  EXPECT_FALSE(sent[0].hasField("type"));
  EXPECT_EQ(requestsTo("mapi/get_evaluation_info_of_a_goods").at(0).field("goods_id"), "5");
  EXPECT_EQ(requestsTo("mapi/get_one_goods_evaluation").at(0).field("goods_id"), "5");
  EXPECT_EQ(requestsTo("mapi/check_store_red_packets_status").at(0).field("store_id"), "77");
  EXPECT_EQ(requestsTo("mapi/get_evaluation_info_of_a_store").at(0).field("store_id"), "77");
  // This request goes out only after the check was answered with "1", one step later than the four
  // that loaded counts, so it needs a wait of its own.
  ASSERT_TRUE(waitFor("mapi/get_red_packets_list", 1));
  auto red = requestsTo("mapi/get_red_packets_list").at(0);
  EXPECT_EQ(red.field("red_status"), "0");
  EXPECT_EQ(red.field("red_type"), "0");
  EXPECT_EQ(red.field("store_id"), "77");
}

TEST_F(GoodsSnapshot, SectionsAndRowsFollowTheBookingKindAndTheNewestEvaluation) {
  struct Row {
    // Kind 1 adds the address row, kind 2 the districts row, kind 3 both in that order and kind 0
    // neither. The shop's own row always comes first, so kind 3 has 1 + 2 = 3 rows. The
    // evaluations have their head and, if there is a newest one, a second row.
    int64_t isSubscribe;
    bool newest;
    int64_t evaluationRows, shopRows;
    const char* row1;  // the cell of section 2, row 1
    const char* row2;
  } rows[] = {
      {0, false, 1, 1, nullptr, nullptr},
      {1, true, 2, 2, "address", nullptr},
      {2, false, 1, 2, "districts", nullptr},
      {3, true, 2, 3, "address", "districts"},
  };
  for (const auto& row : rows) {
    serve(shotAnswer(row.isSubscribe), row.newest);
    open();
    ASSERT_TRUE(loaded());
    if (row.newest) {
      // loaded has only seen the request for the evaluation. The section grows to two rows when
      // the answer is stored, so the row count is read after that.
      ASSERT_TRUE(lqtest::runUntil([&] { return page->evaluOfGoodsInfoItem() != nullptr; }));
    }
    auto& table = *page->contentTableView();
    const std::string at = "is_subscribe " + std::to_string(row.isSubscribe);
    EXPECT_EQ(table.numberOfSections(), 3) << at;
    EXPECT_EQ(table.numberOfRowsInSection(0), 2) << at;
    EXPECT_EQ(table.numberOfRowsInSection(1), row.evaluationRows) << at;
    EXPECT_EQ(table.numberOfRowsInSection(2), row.shopRows) << at;
    const char* kinds[] = {row.row1, row.row2};
    for (int64_t r = 1; r <= 2; ++r) {
      if (!kinds[r - 1]) continue;
      // The page is asked directly, as the table would ask it, so the cell comes back whether or
      // not its row is scrolled into view.
      auto cell = page->cellForRowAtIndexPath(table, {2, r});
      if (std::string(kinds[r - 1]) == "address")
        EXPECT_TRUE(std::dynamic_pointer_cast<VZGoodsDetailStoreAddressCell>(cell)) << at;
      else
        EXPECT_TRUE(std::dynamic_pointer_cast<VZGoodsDetailTradAreaCell>(cell)) << at;
    }
    // The districts' arrow expands their own row.
    if (row.isSubscribe >= 2) {
      const int64_t r = row.isSubscribe == 2 ? 1 : 2;
      // Content height minus visible height is the furthest offset, which brings the last section
      // on screen. The table itself is asked for the cell this time, because the arrow has to be
      // pressed on the cell it is really showing.
      table.setContentOffset({0, table.contentSize().height - table.bounds().size.height});
      table.layoutIfNeeded();
      auto cell =
          std::dynamic_pointer_cast<VZGoodsDetailTradAreaCell>(table.cellForRowAtIndexPath(kit::IndexPath{2, r}));
      ASSERT_TRUE(cell) << at;
      // Taken before the press, as the yardstick for the expanded height.
      const double collapsed = *page->heightForRowAtIndexPath(table, {2, r});
      cell->moreButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
      EXPECT_TRUE(page->isShowMoreArea()) << at;
      settle();
      table.layoutIfNeeded();
      // Fetched anew, since the table may show a different cell for the row after it expanded.
      cell = std::dynamic_pointer_cast<VZGoodsDetailTradAreaCell>(table.cellForRowAtIndexPath(kit::IndexPath{2, r}));
      ASSERT_TRUE(cell) << at;
      EXPECT_EQ(cell->moreImageName(), "arrowUp") << at;
      EXPECT_GT(*page->heightForRowAtIndexPath(table, {2, r}), collapsed) << at;
    }
    window->setHidden(true);
  }
}

TEST_F(GoodsSnapshot, EachFollowUpFillsItsOwnPartInAnyOrderOfArrival) {
  serve();
  const char* held[] = {"mapi/get_evaluation_info_of_a_goods", "mapi/get_one_goods_evaluation",
                        "mapi/get_red_packets_list", "mapi/get_evaluation_info_of_a_store"};
  // Holding starts before the page opens, so no answer can slip through early. The packet check is
  // left out on purpose: its answer has to arrive, or the request for the packet list would never
  // be sent and the wait below would fail.
  for (const char* path : held) service.hold(path);
  open();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->contentTableView() != nullptr; }));
  for (const char* path : held) ASSERT_TRUE(service.waitForHeld(path, 1)) << path;
  auto& table = *page->contentTableView();
  auto top = std::dynamic_pointer_cast<VZGoodsDetailTopView>(page->goodsDetailTopView());
  ASSERT_TRUE(top);
  // The height of the head without the packet strip, to compare with once the packets are in.
  const double bare = top->frame().size.height;

  // The shop's grades first: only the shop row changes.
  service.release("mapi/get_evaluation_info_of_a_store", 0);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->evaluOfShopItem() != nullptr; }));
  // The other three answers are still held, so whatever is filled besides the grades would have
  // come from the wrong reply.
  EXPECT_FALSE(page->evaluOfGoodsCountItem());
  EXPECT_EQ(table.numberOfRowsInSection(1), 1);
  EXPECT_FALSE(top->hasStoreRed());

  // The red packets: the head grows by the strip and stays the table's head.
  service.release("mapi/get_red_packets_list", 0);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->storeRedArray().size() == 1; }));
  EXPECT_TRUE(top->hasStoreRed());
  EXPECT_DOUBLE_EQ(top->frame().size.height, top->getSelfHeight());
  EXPECT_GT(top->frame().size.height, bare);
  // The head has to be the same view as before, only taller, and still be installed in the table;
  // a new height on a detached view would leave the rows where they were.
  EXPECT_EQ(table.tableHeaderView(), top);

  // The newest evaluation, then the summary the evaluations' head counts.
  service.release("mapi/get_one_goods_evaluation", 0);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->evaluOfGoodsInfoItem() != nullptr; }));
  EXPECT_EQ(table.numberOfRowsInSection(1), 2);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZEvalutionCell>(page->cellForRowAtIndexPath(table, {1, 1})));
  service.release("mapi/get_evaluation_info_of_a_goods", 0);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->evaluOfGoodsCountItem() != nullptr; }));
  // The cell is requested only after the summary is stored, because its title takes the number
  // from there: all_count 12 gives （12）.
  auto head = std::dynamic_pointer_cast<VZGoodsDetailEvaHeaderCell>(page->cellForRowAtIndexPath(table, {1, 0}));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->titleLabel()->text(), "用户评价（12）");
  EXPECT_TRUE(page->evaluOfShopItem()) << "an earlier part stays filled";
  EXPECT_EQ(page->storeRedArray().size(), 1u);
}

TEST_F(GoodsSnapshot, NoRedPacketsUnlessTheCheckSaysOneAndMissingIdsSkipTheirRequests) {
  // "2" is tried beside "0" to show that the check has to say exactly "1"; another non-zero value
  // is not enough.
  for (const char* answerOfCheck : {"0", "2"}) {
    serve(shotAnswer(), false, answerOfCheck);
    open();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(requestsTo("mapi/get_red_packets_list").size(), 0u) << answerOfCheck;
    EXPECT_FALSE(std::dynamic_pointer_cast<VZGoodsDetailTopView>(page->goodsDetailTopView())->hasStoreRed());
    window->setHidden(true);
  }
  // The passes above left their requests in the record. Without clearing it, the count of 1 below
  // could not stand for the bare snapshot alone.
  service.clearRequests();
  json bare = shotAnswer(1);
  // Without the goods' id both goods requests drop out; without the shop's id the grades and the
  // packet check do, and with the check the packet list. The store_id at the top of the snapshot
  // stays in place and does not stand in for the erased one.
  bare.erase("id");
  bare["store_info"].erase("store_id");
  serve(bare, false);
  open();
  // loaded cannot be used here: it waits for four follow-ups, and this page is expected to send
  // none.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->contentTableView() != nullptr; }));
  settle();
  EXPECT_EQ(service.requestCount(), 1u) << "the snapshot alone";
  // Missing ids cost only the requests. Kind 1 still gives the shop row and the address row.
  EXPECT_EQ(page->contentTableView()->numberOfRowsInSection(2), 2);
}

TEST_F(GoodsSnapshot, OnSaleAndOffSaleBarsBothOpenTheCurrentGoodsPage) {
  struct Case {
    // Written into the snapshot as status 1 or 0. The colour is that of the button's title.
    bool onSale;
    const char* title;
    int64_t colour;
  } cases[] = {{true, "点击查看最新详情", 0xFF4770}, {false, "该产品已下架", 0x999999}};
  for (const auto& c : cases) {
    serve(shotAnswer(3, c.onSale));
    open();
    ASSERT_TRUE(loaded());
    auto button = page->detailButton();
    EXPECT_EQ(page->tipLabel()->text(), "您当前查看的是款式信息快照，");
    EXPECT_EQ(button->titleForState(kit::ControlStateNormal), c.title);
    EXPECT_EQ(button->titleColorForState(kit::ControlStateNormal), colorWithHex(c.colour)) << c.title;
    EXPECT_DOUBLE_EQ(button->frame().origin.x, page->tipLabel()->frame().maxX()) << "the button follows the text";
    // The mark belongs to the head and has to be there exactly when the goods are off sale, so
    // both its presence and its absence are checked.
    EXPECT_EQ(hasLabel(*page->goodsDetailTopView(), "已下架"), !c.onSale) << c.title;
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    settle();
    auto live = std::dynamic_pointer_cast<VZOrderGoodsDetailVC>(nav->topViewController());
    ASSERT_TRUE(live) << c.title;
    // Both ids travel from the snapshot to the current page as text, also for goods that are off
    // sale.
    EXPECT_EQ(live->goodsID(), "5");
    EXPECT_EQ(live->storeID(), "77");
    window->setHidden(true);
  }
}

TEST_F(GoodsSnapshot, TheBarFadesInWithTheTableAndTheSystemBarComesBackOnLeaving) {
  serve();
  open();
  ASSERT_TRUE(loaded());
  EXPECT_DOUBLE_EQ(nav->navigationBar()->alpha(), 0);
  auto bar = page->customNavView();
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->shareButton()->isHidden());
  // Read before the first scroll, as the value that has to hold at each offset below.
  const double mask = bar->maskImageView()->alpha();
  // The status bar's glyphs follow the back button: white over the picture, dark over the bar.
  struct Row {
    // The bar's alpha is the offset divided by 150 and stops at 1: 75 gives 0.5 and 300 still
    // gives 1. The dark look starts at 0.7, so 104 (about 0.693) and 105 (exactly 0.7) stand on
    // either side of the switch. An offset below zero, the table pulled down, gives the full bar.
    // The last row goes back to 0 to show that the fade and the icons also return.
    double y, alpha;
    const char* back;
    bool whiteGlyphs;
  } rows[] = {{0, 0, "3tagOtherBackNor", true},
              {75, 0.5, "3tagOtherBackNor", true},
              {104, 104.0 / 150, "3tagOtherBackNor", true},
              {105, 0.7, "3tagOtherBackHit", false},
              {150, 1, "3tagOtherBackHit", false},
              {300, 1, "3tagOtherBackHit", false},
              {-10, 1, "3tagOtherBackHit", false},
              {0, 0, "3tagOtherBackNor", true}};
  for (const auto& row : rows) {
    // Setting the offset is enough to drive the fade; the values are read straight after it, with
    // no waiting in between.
    page->contentTableView()->setContentOffset({0, row.y});
    EXPECT_NEAR(bar->toolbarView()->alpha(), row.alpha, 1e-9) << row.y;
    EXPECT_TRUE(
        samePicture(bar->backButton()->imageForState(kit::ControlStateNormal), kit::Image::imageNamed(row.back)))
        << row.y;
    EXPECT_DOUBLE_EQ(bar->maskImageView()->alpha(), mask) << "the mask keeps its alpha";
    EXPECT_EQ(kit::StatusBar::foregroundColor(), row.whiteGlyphs ? kit::Color::whiteColor() : kit::Color::blackColor())
        << row.y;
  }
  // A page pushed over the snapshot gets the system bar back; coming back hides it again.
  page->detailButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  // Read after the settle, because the system bar is restored in the course of the page change.
  EXPECT_DOUBLE_EQ(nav->navigationBar()->alpha(), 1);
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_DOUBLE_EQ(nav->navigationBar()->alpha(), 0);
  bar->backButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  // The bar's own back button does the work of the system one: it pops to the root page, and the
  // system bar has to be visible again there.
  EXPECT_EQ(nav->topViewController(), root);
  EXPECT_DOUBLE_EQ(nav->navigationBar()->alpha(), 1);
  EXPECT_EQ(kit::StatusBar::foregroundColor(), kit::Color::blackColor()) << "left: the dark glyphs again";
}

TEST_F(GoodsSnapshot, FailuresShowOnlyWhileTheSnapshotIsOnTop) {
  service.onJson("mapi/get_goods_snapshot", json{{"code", "0"}, {"message", "订单不存在"}}.dump());
  open();
  ASSERT_TRUE(lqtest::runUntil([&] { return tip() == "订单不存在"; }));
  // The table is built from the snapshot, so a failed one leaves the page without it. The custom
  // look depends on it too, which is why the system bar is still opaque.
  EXPECT_FALSE(page->contentTableView());
  EXPECT_DOUBLE_EQ(nav->navigationBar()->alpha(), 1) << "the system bar stays while nothing came";
  window->setHidden(true);
  lqtest::clock().advance(3);

  // The shop's grades fail after another page was pushed over the snapshot: nothing is shown.
  serve();
  // Registered after serve, which sets a good answer for the same path; the other way round the
  // failure would be replaced.
  service.onJson("mapi/get_evaluation_info_of_a_store", json{{"code", "0"}, {"message", "店铺评分出错"}}.dump());
  // Held back so that the other page can be pushed between the request and its answer.
  service.hold("mapi/get_evaluation_info_of_a_store");
  open();
  ASSERT_TRUE(service.waitForHeld("mapi/get_evaluation_info_of_a_store", 1));
  auto over = kit::make<kit::ViewController>();
  over->init();
  nav->pushViewController(over, false);
  service.release("mapi/get_evaluation_info_of_a_store", 0);
  settle();
  // A second wait on top of the settle, so that an empty tip means the message was held back and
  // not merely late.
  lqtest::runUntil([] { return false; }, 0.5);
  EXPECT_EQ(tip(), "");
  nav->popViewControllerAnimated(false);
  settle();

  // On top, the same failure is shown.
  service.unhold("mapi/get_evaluation_info_of_a_store");
  // The page is opened afresh, because the covered one has already used up its failed answer. With
  // the hold lifted, the new request gets the same failure at once.
  window->setHidden(true);
  open();
  ASSERT_TRUE(lqtest::runUntil([&] { return tip() == "店铺评分出错"; }));
}

TEST_F(GoodsSnapshot, DrawnWithTheBarFadedIn) {
  serve();
  open();
  ASSERT_TRUE(loaded());
  // The packets make the head taller and push the rows down, so the picture is taken only after
  // they are in.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->storeRedArray().size() == 1; }));
  settle();
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"法式渐变", "您当前查看的是款式信息快照，", "点击查看最新详情"}));
  auto& table = *page->contentTableView();
  // 300 is twice the 150 at which the bar is fully faded in, and it brings the description and the
  // evaluations into view.
  table.setContentOffset({0, 300});
  window->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(page->customNavView()->toolbarView()->alpha(), 1);
  // Written at scale 2 for a person to look at; nothing compares it. The checks are made on the
  // window itself.
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-goods-snapshot.png");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"款式描述", "温柔的法式渐变，适合通勤", "用户评价（12）", "小美"}));
  // The shop's rows are the last section, so the table goes to its furthest offset before their
  // texts are looked for.
  table.setContentOffset({0, table.contentSize().height - table.bounds().size.height});
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"甲漆坊天河店", "广州市天河路1号", "服务商圈："}));
}

}  // namespace
}  // namespace ordertest
