// The voucher codes by shop: one section per group of the answer, the password and state of each
// code, the empty and offline pages, and a failed reload that keeps the list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "order/coupons/VZMyCouponsViewController.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/consumeItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "ui/routes/VZOrderRoutes.h"

namespace {

using nlohmann::json;

// Loads the voucher page from canned answers and checks it through its table methods, its cells
// and the tips on the window. The groups in groups() mix numbers, strings, nulls and missing
// fields, so one answer covers the ways a code can arrive. Each test sets the answer before
// open(), because the page asks for its list as it appears; later loads go through loadData().
// Request counts add up within a test, so the second load is awaited as 2 and the third as 3.
constexpr const char* kPath = "mapi/get_user_coupons_instance_list";

// Wraps the content in an answer with code 1, which the page takes as success; the failure tests
// write code 0 themselves.
std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// The first group has a status as number and as string and a code without a password, the second
// has no codes, and the third has a null status and one without a text.
json groups() {
  return json::array({{{"store_name", "花漾美甲"},
                       {"coupons_name", "法式美甲套餐"},
                       {"coupons_list",
                        {{{"consume_secret", 81234567}, {"instance_status", 1}},
                         {{"consume_secret", 81234568}, {"instance_status", "2"}},
                         {{"instance_status", 8}}}}},
                      {{"store_name", "指尖艺术"}, {"coupons_name", "手部护理"}, {"coupons_list", json::array()}},
                      {{"store_name", "甲色工作室"},
                       {"coupons_name", "光疗甲"},
                       {"coupons_list",
                        {{{"consume_secret", 90000001}, {"instance_status", 3}},
                         {{"consume_secret", 90000002}, {"instance_status", nullptr}},
                         {{"consume_secret", 90000003}, {"instance_status", 4}}}}}});
}

class VoucherCodes : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    // The user and session are in place before any page is opened, so the list is requested for a
    // signed-in user.
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
  }
  // Pushed from a first screen, as the Me page does; waits for the first request.
  void open(size_t requests = 1) {
    auto first = kit::make<kit::ViewController>();
    first->init();
    show(first);
    page = std::dynamic_pointer_cast<VZMyCouponsViewController>(VZRoutes::myCoupons());
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    // Passing 0 skips the wait, for an opening that is expected to send no request.
    if (requests) {
      ASSERT_TRUE(waitFor(kPath, requests));
    }
    settle();
    window->layoutIfNeeded();
  }
  std::shared_ptr<VZMyCouponsTableViewCell> row(int64_t section, int64_t r) const {
    // The result is null when the table has no cell at that place or one of another type, so
    // callers check it before use.
    return std::dynamic_pointer_cast<VZMyCouponsTableViewCell>(page->tableView()->cellForRowAtIndexPath({section, r}));
  }
  std::string headerText(int64_t section) const {
    auto header = page->tableView()->headerViewForSection(section);
    // The table may hold no header view for the section; the page is then asked to build one, so
    // the text can be read either way.
    if (!header) header = page->viewForHeaderInSection(*page->tableView(), section);
    for (const auto& v : header->subviews())
      if (auto label = std::dynamic_pointer_cast<kit::Label>(v)) return label->text();
    return "";
  }
  std::string tipText() const { return lqtest::hudText(*window, kTipViewTag); }
  static void settle() {
    // The condition is never met, so the loop runs for the full 0.3 and handles whatever arrives
    // in that time.
    lqtest::runUntil([] { return false; }, 0.3);
  }

  std::shared_ptr<VZMyCouponsViewController> page;
};

TEST(VoucherCodeStates, OnlyTheKnownWholeNumbersHaveAText) {
  // Only 0, 1, 2, 4 and 8 have a text. "1x" and "18" both begin with a known digit, which shows
  // that the whole string has to match and not just its start.
  const struct {
    std::optional<std::string> status;
    const char* text;
  } rows[] = {{"0", "已下单"}, {"1", "未消费"}, {"2", "已消费"}, {"4", "退款中"}, {"8", "已退款"},
              {"3", ""},       {"5", ""},       {"-1", ""},      {"", ""},        {std::nullopt, ""},
              {"(null)", ""},  {"1x", ""},      {"abc", ""},     {"18", ""}};
  for (const auto& row : rows)
    EXPECT_EQ(VZMyCouponsTableViewCell::stateText(row.status), row.text) << row.status.value_or("<none>");
}

TEST_F(VoucherCodes, OneSectionPerGroupInTheAnswersOrderWithItsCodes) {
  service.onJson(kPath, answer(groups()));
  open();
  EXPECT_EQ(page->title(), "我的团购券");
  auto& table = *page->tableView();
  // The check stops the test here if sections are missing, because the lines below index into
  // them.
  ASSERT_EQ(page->numberOfSectionsInTableView(table), 3);
  EXPECT_EQ(headerText(0), "花漾美甲:法式美甲套餐");
  EXPECT_EQ(headerText(1), "指尖艺术:手部护理");
  EXPECT_EQ(headerText(2), "甲色工作室:光疗甲");
  EXPECT_EQ(page->numberOfRowsInSection(table, 0), 3);
  EXPECT_EQ(page->numberOfRowsInSection(table, 1), 0) << "a group without codes has no rows";
  // A group without codes still takes up its header and footer, so its shop stays visible in the
  // list.
  EXPECT_EQ(page->heightForHeaderInSection(table, 1), 34);
  EXPECT_EQ(page->heightForFooterInSection(table, 1), 15);

  // The string "2" reads the same as a number would, a missing password leaves the bare prefix,
  // and status 3 and null both give an empty state.
  const struct {
    int64_t section, row;
    const char* password;
    const char* state;
  } rows[] = {{0, 0, "消费密码:81234567", "未消费"}, {0, 1, "消费密码:81234568", "已消费"},
              {0, 2, "消费密码:", "已退款"},         {2, 0, "消费密码:90000001", ""},
              {2, 1, "消费密码:90000002", ""},       {2, 2, "消费密码:90000003", "退款中"}};
  for (const auto& r : rows) {
    auto cell = row(r.section, r.row);
    ASSERT_TRUE(cell) << r.section << "," << r.row;
    EXPECT_EQ(cell->consumeLabel()->text(), r.password);
    EXPECT_EQ(cell->statusLabel()->text(), r.state) << r.password;
  }

  // A reused row never keeps the state of the code it showed before.
  auto reused = kit::make<VZMyCouponsTableViewCell>();
  reused->initWithStyle(kit::TableViewCellStyle::Default, "CouponsViewCellReuse");
  // The first fill has status 1 and so sets a text; the second has a null status and has to clear
  // it.
  reused->fillMyCouponsWith(std::dynamic_pointer_cast<consumeItem>(page->dataArray().at(0)->coupons_list.at(0)));
  reused->fillMyCouponsWith(std::dynamic_pointer_cast<consumeItem>(page->dataArray().at(2)->coupons_list.at(1)));
  EXPECT_EQ(reused->statusLabel()->text(), "");
}

TEST_F(VoucherCodes, AnEmptyAnswerSaysSoAndOfflineNothingIsAsked) {
  service.onJson(kPath, answer(json::array()));
  open();
  ASSERT_TRUE(page->emptyLabel());
  EXPECT_FALSE(page->emptyLabel()->isHidden());
  EXPECT_EQ(page->emptyLabel()->text(), "还没有任何卡券记录哦");

  // The same page now loads a filled list, so the empty label must be hidden again and not merely
  // be absent on a fresh page.
  service.onJson(kPath, answer(groups()));
  page->loadData();
  ASSERT_TRUE(waitFor(kPath, 2));
  settle();
  EXPECT_TRUE(page->emptyLabel()->isHidden());

  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  page->loadData();
  settle();
  // Still the two requests from before: the load made offline has sent nothing.
  EXPECT_EQ(service.requestCount(std::string("/") + kPath), 2u);
  ASSERT_TRUE(page->noNetView());
  EXPECT_EQ(page->noNetView()->superview().get(), page->view().get()) << "the offline view covers the page";
  // The offline view lies over the page while the three groups loaded earlier stay in memory.
  EXPECT_EQ(page->dataArray().size(), 3u);
}

TEST_F(VoucherCodes, AFailedReloadKeepsTheListAndSpeaksOnlyWhileVisible) {
  service.onJson(kPath, answer(groups()));
  open();
  // The failing answer is set only after the first load, so there is a list that the reload could
  // lose.
  service.onJson(kPath, json{{"code", "0"}, {"msg", "系统繁忙"}}.dump());
  page->loadData();
  ASSERT_TRUE(waitFor(kPath, 2));
  ASSERT_TRUE(lqtest::runUntil([&] { return !tipText().empty(); }));
  EXPECT_EQ(page->dataArray().size(), 3u);
  EXPECT_EQ(page->numberOfSectionsInTableView(*page->tableView()), 3);
  // The first tip has to be gone before the second half, which expects none.
  lqtest::clock().advance(2);

  service.on(kPath, {200, json{{"code", "0"}, {"msg", "系统繁忙"}}.dump(), "application/json", {}, 0.3});
  page->loadData();
  auto other = kit::make<kit::ViewController>();
  other->init();
  // The other screen is pushed right after the load starts, so the failure reaches a page that is
  // no longer on top.
  nav->pushViewController(other, false);
  ASSERT_TRUE(waitFor(kPath, 3));
  // Two rounds of waiting let a slow answer come in, so the empty tip below means silence and not
  // an answer still on its way.
  settle();
  settle();
  EXPECT_EQ(tipText(), "");
}

TEST_F(VoucherCodes, Drawn) {
  service.onJson(kPath, answer(groups()));
  open();
  // The clock and the layout are brought forward before drawing, so the picture and the text check
  // see the same state.
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-voucher-codes.png");
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"我的团购券", "花漾美甲:法式美甲套餐", "消费密码:81234567", "未消费", "已消费", "指尖艺术:手部护理"}));
}

}  // namespace
