// One list of group-deal orders: what each kind asks for and shows when empty, the row's state
// and button, the row texts, the reloads on the four announcements and the paging.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "lq/views/RefreshFooter.h"
#include "order/coupons/VZMyVouchersController.h"
#include "service/orders/VZCouponsItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"

namespace {

using nlohmann::json;

constexpr const char* kPath = "api/get_order_list";
// The two dates stand far on either side of the day the tests run, because an unpaid order's row
// changes with the clock: past its end it reads "已结束", before it the pay button shows.
constexpr const char* kPast = "2016-03-31 04:00:00+0000";
constexpr const char* kFuture = "2099-03-31 04:00:00+0000";

// Wraps content in the service's envelope. Code "1" is the success answer; the test of a failed
// page writes its own envelope with code "0".
std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// One order as the service lists it. Keys in extra replace the defaults or add to them, so a case
// names only the fields it is about.
json orderJson(const std::string& id, json extra = json::object()) {
  json o = {{"order_id", id},
            {"order_title", "法式渐变美甲套餐"},
            {"order_image", "img" + id},
            {"order_price", "99.90"},
            {"total_items_num", 2},
            {"valid_period_begin", "2026-01-01 04:00:00+0000"},
            {"valid_period_end", kFuture}};
  // The table of row states passes {} for "no changes", which arrives here as a JSON null and not
  // as an empty object. update() throws on a null, hence the guard.
  if (extra.is_object()) o.update(extra);
  return o;
}

// Rows with consecutive ids: page(11, 2) gives G11 and G12, which follow on from page(1, 10)
// without repeating an id.
json page(int first, int count) {
  json rows = json::array();
  for (int i = 0; i < count; ++i) rows.push_back(orderJson("G" + std::to_string(first + i)));
  return rows;
}

// Records each call with the state it was given, so a test can check both which order was reported
// and the state worked out for its row.
class Owner : public VZMyVouchersControllerDelegate {
 public:
  void onVouchersIndexSelected(const std::shared_ptr<VZCouponsItem>& item, int64_t state) override {
    selected.emplace_back(item, state);
  }
  void onVouchersPayClick(const std::shared_ptr<VZCouponsItem>& item, int64_t state) override {
    paid.emplace_back(item, state);
  }
  std::vector<std::pair<std::shared_ptr<VZCouponsItem>, int64_t>> selected, paid;
};

class OrderList : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    // The list is opened with a reachable network and a signed-in user. Both are set on shared
    // objects, so they are set again before each test.
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
  }
  // Opens a new list of the given kind and returns once its first answer has had time to arrive.
  // The answer for kPath must be registered before this call. A failed ASSERT in here leaves only
  // this function, not the test that called it.
  void open(int64_t kind) {
    // Counting first lets one test open several lists: each waits for one request more than were
    // there before, not for a fixed total. The counter's key carries a leading slash, which kPath
    // lacks.
    const size_t before = service.requestCount(std::string("/") + kPath);
    list = kit::make<VZMyVouchersController>();
    // The kind and the delegate are set before show(), so both are in place when the list makes
    // its first request.
    list->initWithVoucherCellState(kind);
    list->setDelegate(owner);
    show(list);
    window->layoutIfNeeded();
    ASSERT_TRUE(waitFor(kPath, before + 1));
    settle();
  }
  // The condition is never true, so this runs the loop for the whole time limit. It gives an
  // answer that was already requested time to be read and laid out.
  static void settle() {
    lqtest::runUntil([] { return false; }, 0.3);
  }
  static std::shared_ptr<VZMyVoucherCell> cell() {
    auto c = kit::make<VZMyVoucherCell>();
    c->initWithStyle(kit::TableViewCellStyle::Default, "cell");
    return c;
  }

  std::shared_ptr<VZMyVouchersController> list;
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(OrderList, EachKindAsksForItsStatusAndSaysWhenItIsEmpty) {
  service.onJson(kPath, answer(json::array()));
  // Kinds 5 and 0 share one empty text although they ask for different statuses, so the status
  // column is what tells them apart.
  const struct {
    int64_t kind;
    const char* status;
    const char* empty;
  } rows[] = {{5, "-1", "还没有任何团购记录~"},
              {0, "4", "还没有任何团购记录~"},
              {1, "1", "还没有任何未付款记录~"},
              {2, "5", "还没有任何完成记录~"},
              {3, "6", "还没有任何退款记录~"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    open(row.kind);
    // Requests pile up over the loop, so the newest one belongs to the list just opened.
    const auto sent = requestsTo(kPath).back();
    EXPECT_EQ(sent.field("order_status"), row.status);
    EXPECT_EQ(sent.field("page_index"), "0");
    EXPECT_EQ(sent.field("page_size"), "10");
    ASSERT_TRUE(list->emptyLabel());
    EXPECT_FALSE(list->emptyLabel()->isHidden());
    EXPECT_EQ(list->emptyLabel()->text(), row.empty);
  }
  // Kind 4 is checked on a controller that is never shown, so no request is made. Its whole
  // parameter set is empty, not just the status.
  EXPECT_TRUE([] {
    auto cancelled = kit::make<VZMyVouchersController>();
    cancelled->setCellState(4);
    return cancelled->getServiceParames();
  }()
                  .empty())
      << "kind 4 sends no status";
}

TEST(OrderRows, TheStateAndButtonOfARow) {
  // Kind 5 mixes all orders, and mix_status picks the row's state: 0 gives 4, 1 gives 0, 2 gives
  // 1, 3 gives 2, 4 and 5 give 3, and 9 or a missing value gives 5. For the other kinds listed the
  // state equals the kind. Within state 3 pay_status picks the title: 3 is "退款中", 4 and 7 are
  // "已退款", 1 is "已完成". An end date that can't be read doesn't count as past, so the pay button
  // stays.
  const struct {
    int64_t kind;
    json fields;
    int64_t state;
    const char* title;
    const char* image;  // "" for none
    bool tappable;
  } rows[] = {
      {0, {}, 0, "已付款", "", false},
      {1, {{"valid_period_end", kPast}}, 1, "已结束", "", false},
      {1, {{"valid_period_end", kFuture}}, 1, "", "3tag_payorder.png", true},
      {1, {{"valid_period_end", "不是日期"}}, 1, "", "3tag_payorder.png", true},
      {2, {{"evaluation", 1}}, 2, "", "3tagOrderListEvaed.png", false},
      {2, {{"evaluation", 0}}, 2, "", "3tagOrderListEva.png", true},
      {3, {{"pay_status", 3}}, 3, "退款中", "", false},
      {3, {{"pay_status", 4}}, 3, "已退款", "", false},
      {3, {{"pay_status", 7}}, 3, "已退款", "", false},
      {3, {{"pay_status", 1}}, 3, "已完成", "", false},
      {5, {{"mix_status", 0}}, 4, "已取消", "", false},
      {5, {{"mix_status", 1}}, 0, "已付款", "", false},
      {5, {{"mix_status", 2}, {"valid_period_end", kFuture}}, 1, "", "3tag_payorder.png", true},
      {5, {{"mix_status", 3}, {"evaluation", 0}}, 2, "", "3tagOrderListEva.png", true},
      {5, {{"mix_status", 4}, {"pay_status", 3}}, 3, "退款中", "", false},
      {5, {{"mix_status", 5}, {"pay_status", 4}}, 3, "已退款", "", false},
      {5, {{"mix_status", 9}}, 5, "", "", false},
      {5, {}, 5, "", "", false},
  };
  auto c = kit::make<VZMyVoucherCell>();
  c->initWithStyle(kit::TableViewCellStyle::Default, "cell");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    SCOPED_TRACE(row.fields.dump());
    auto item = VZCouponsItem::orderRecord(orderJson("G1", row.fields));
    EXPECT_EQ(VZMyVouchersController::rowState(*item, row.kind), row.state);
    c->dataWithObject(item, row.kind);  // the same row, reused for every case
    const auto& button = c->state_button();
    // A button without a title and one with an empty title count as the same here, since either
    // shows nothing.
    EXPECT_EQ(button->titleForState(kit::ControlStateNormal).value_or(""), row.title);
    // This compares presence only: a name in the table means that some image is expected, "" that
    // there must be none. As the cell is reused, an image left from the row before would show up
    // here.
    EXPECT_EQ(button->imageForState(kit::ControlStateNormal) != nullptr, *row.image != 0);
    EXPECT_EQ(button->isUserInteractionEnabled(), row.tappable);
  }
}

TEST(OrderRows, TheTextsOfARowFromFenAndTheValidityCutToTheDate) {
  auto c = kit::make<VZMyVoucherCell>();
  c->initWithStyle(kit::TableViewCellStyle::Default, "cell");
  // "0.1" is held as 10 fen and printed with two decimals, hence "0.10" and not the text that was
  // sent.
  c->dataWithObject(VZCouponsItem::orderRecord(orderJson("G7", {{"order_price", "0.1"}})), 0);
  EXPECT_EQ(c->order_idLabel()->text(), "订单号：G7");
  EXPECT_EQ(c->order_nameLabel()->text(), "法式渐变美甲套餐");
  EXPECT_EQ(c->priceLabel()->text(), "总价：0.10元");
  EXPECT_EQ(c->countLabel()->text(), "数量：2");
  const std::string validity = c->validityLabel()->text();
  ASSERT_EQ(validity.rfind("有效期：", 0), 0u) << validity;
  // The search starts behind the prefix, whose own colon is the full-width one. An ASCII colon
  // after it could only come from a time such as 04:00.
  EXPECT_EQ(validity.find(':', std::string("有效期：").size()), std::string::npos) << "no time of day: " << validity;
  // The last digit is left open because the end is 04:00 UTC on 31 March: in a zone five or more
  // hours behind UTC the local date is still the 30th.
  EXPECT_NE(validity.find("2099-03-3"), std::string::npos) << validity;

  // The end date is still set here; a missing begin alone is enough to empty the whole line.
  c->dataWithObject(VZCouponsItem::orderRecord(orderJson("G8", {{"valid_period_begin", nullptr}})), 0);
  EXPECT_EQ(c->validityLabel()->text(), "") << "a reused row drops the validity of the order before";
  c->dataWithObject(nullptr, 0);
  EXPECT_EQ(c->order_idLabel()->text(), "订单号：G8") << "no record changes nothing";
}

TEST_F(OrderList, TapsReachTheOwnerWithTheRowState) {
  service.onJson(kPath,
                 answer(json::array({orderJson("G1", {{"mix_status", 0}}), orderJson("G2", {{"mix_status", 2}})})));
  // In the mixed list the owner must receive each row's own state, not the list's kind 5:
  // mix_status 0 becomes 4 and mix_status 2 becomes 1.
  open(5);
  ASSERT_EQ(list->voucherArray().size(), 2u);
  list->didSelectRowAtIndexPath(*list->tableView(), {0, 0});
  ASSERT_EQ(owner->selected.size(), 1u);
  EXPECT_EQ(owner->selected[0].second, 4) << "a cancelled order";
  auto row = std::dynamic_pointer_cast<VZMyVoucherCell>(list->tableView()->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(row);
  // The tap goes through the button's real event, so this also checks that the cell of a listed
  // row is wired to the controller and reports its own order, G2.
  row->state_button()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  ASSERT_EQ(owner->paid.size(), 1u);
  EXPECT_EQ(owner->paid[0].first->order_id, "G2");
  EXPECT_EQ(owner->paid[0].second, 1);
}

TEST_F(OrderList, EveryAnnouncementReloadsTheList) {
  service.onJson(kPath, answer(page(1, 3)));
  open(0);
  // Starts at 1 for the request open() made. Each announcement must add exactly the next one
  // before the loop goes on.
  size_t count = 1;
  for (const char* name : {"CancelGroupOrderSuccessName", "kRefundCounpusSuccessName",
                           "kOrderResultBackToMyOrderListNotificationName", "EvalutionSuccessNotificationName"}) {
    SCOPED_TRACE(name);
    kit::NotificationCenter::defaultCenter().post(name);
    ASSERT_TRUE(waitFor(kPath, ++count));
    // A reload starts again from the first page.
    EXPECT_EQ(requestsTo(kPath).back().field("page_index"), "0");
  }
}

TEST_F(OrderList, AFailedNextPageIsAskedForAgain) {
  // Ten rows fill the page size the list asks for, so a further page may exist and the footer
  // stays in use.
  service.onJson(kPath, answer(page(1, 10)));
  open(0);
  ASSERT_EQ(list->voucherArray().size(), 10u);
  service.onJson(kPath, json{{"code", "0"}, {"msg", "系统繁忙"}}.dump());
  list->loadMoreData();
  ASSERT_TRUE(waitFor(kPath, 2));
  settle();
  // The page number must advance only with a successful answer. Had the failure moved it on, the
  // next request would ask for page 2 and rows 11 and 12 would never be listed.
  EXPECT_EQ(requestsTo(kPath).back().field("page_index"), "1");
  EXPECT_EQ(list->voucherArray().size(), 10u) << "the rows stay";
  ASSERT_TRUE(list->footer());
  EXPECT_FALSE(list->footer()->isHidden());
  EXPECT_EQ(list->footer()->state(), lq::RefreshState::Idle) << "ready to ask again, not at the end";

  service.onJson(kPath, answer(page(11, 2)));
  list->loadMoreData();
  ASSERT_TRUE(waitFor(kPath, 3));
  settle();
  EXPECT_EQ(requestsTo(kPath).back().field("page_index"), "1") << "the failed page again";
  // The ten rows kept through the failure plus the two new ones: the answer is appended and
  // doesn't replace the list.
  EXPECT_EQ(list->voucherArray().size(), 12u);
}

TEST_F(OrderList, Drawn) {
  // Two mixed rows with different state texts: mix_status 1 reads "已付款", and mix_status 4 with
  // pay_status 3 reads "退款中".
  service.onJson(kPath, answer(json::array({orderJson("G1", {{"mix_status", 1}}),
                                            orderJson("G2", {{"mix_status", 4}, {"pay_status", 3}})})));
  open(5);
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-order-list.png");
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"订单号：G1", "法式渐变美甲套餐", "总价：99.90元", "数量：2", "已付款", "退款中"}));
}

}  // namespace
