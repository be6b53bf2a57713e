// The balance details: paging to an empty page, refreshing, failed pages, the gates, and what a
// row shows of each kind of movement.
#include "WalletScreenFixture.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableView.h"
#include "lq/data/Model.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "service/orders/VZBalanceDetailsItem.h"
#include "support/ScreenCheck.h"
#include "wallet/balance/VZBalanceDetailsCell.h"
#include "wallet/balance/VZBalanceDetailsVC.h"

namespace wallettest {
namespace {

// Builds the answer for one page of the log: income rows with ids counting up from first, so
// movements(3, 21) gives 21, 22 and 23, each of 5000 fen or 50 yuan. The tests script such pages
// on the service, push the details page, and wait on its data array, footer or labels before
// checking what was asked for and what is shown. The test of row texts leaves the page out and
// fills one cell directly.
json movements(int count, int first = 1) {
  json list = json::array();
  for (int i = 0; i < count; ++i)
    list.push_back({{"id", first + i},
                    {"operate_type", 1},
                    {"log_source", 4},
                    {"income", 5000},
                    {"expenditure", 0},
                    {"title", "100元充值卡"},
                    {"create_time", "2016-06-15 12:00:00"}});
  return answer({{"listdata", list}});
}

class BalanceDetailsTest : public WalletScreenTest {
 protected:
  // Pushes the page without waiting for an answer, since the tests wait for different things:
  // rows, the empty text, a tip, or no request at all.
  void open() {
    page = kit::make<VZBalanceDetailsVC>();
    page->initWithShowBackButton(true);
    push(page);
  }
  // Asks for the next page and waits for its answer to be shown.
  void nextPage(size_t request) {
    page->refreshFooter()->beginRefreshing();
    // The number is the running total for this path, first load included, so the second page is
    // nextPage(2).
    ASSERT_TRUE(waitFor("api/finance/log/user", request));
    ASSERT_TRUE(lqtest::runUntil([&] { return !page->refreshFooter()->isRefreshing(); }));
  }
  // The index counts from zero while nextPage takes a total: the request awaited by nextPage(2) is
  // pageAsked(1).
  std::string pageAsked(size_t index) { return requestsTo("api/finance/log/user").at(index).field("page_index"); }

  std::shared_ptr<VZBalanceDetailsVC> page;
};

TEST_F(BalanceDetailsTest, PagesUntilAnEmptyOneAndARefreshShowsPageZeroAlone) {
  // The answers are used up in order, one to a request: 20 rows, then ids 21 to 23, then none.
  service.onSequence("api/finance/log/user", {{200, movements(20)}, {200, movements(3, 21)}, {200, movements(0)}});
  open();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->detailsDataArray().size() == 20; }));
  EXPECT_EQ(requestsTo("api/finance/log/user")[0].field("page_size"), "20");
  nextPage(2);
  EXPECT_EQ(page->detailsDataArray().size(), 23u);
  // Three rows where 20 were asked for do not end the paging; the empty page after them does.
  EXPECT_NE(page->refreshFooter()->state(), lq::RefreshState::NoMoreData);
  nextPage(3);
  EXPECT_EQ(page->refreshFooter()->state(), lq::RefreshState::NoMoreData);
  // The empty page neither adds nor drops a row: 20 + 3 + 0 = 23.
  EXPECT_EQ(page->detailsTableView()->numberOfRowsInSection(0), 23);
  // Pages are numbered from 0, so the second and third requests ask for 1 and 2.
  EXPECT_EQ(pageAsked(1), "1");
  EXPECT_EQ(pageAsked(2), "2");

  // Replaces the used-up sequence before the refresh sends its request. Ending at 2 rows and not
  // 25 shows that a refresh replaces the list instead of adding to it.
  service.onJson("api/finance/log/user", movements(2, 100));
  page->refreshHeader()->beginRefreshing();
  ASSERT_TRUE(waitFor("api/finance/log/user", 4));
  ASSERT_TRUE(lqtest::runUntil([&] { return page->detailsDataArray().size() == 2; }));
  EXPECT_EQ(pageAsked(3), "0");
  // The refresh also has to lift the end mark that the empty page left on the footer.
  EXPECT_NE(page->refreshFooter()->state(), lq::RefreshState::NoMoreData);
}

TEST_F(BalanceDetailsTest, AFailedPageKeepsTheRowsAndIsAskedForAgain) {
  // The refusal comes with status 200 as well; it is the code in its body that makes it a failure.
  service.onSequence("api/finance/log/user",
                     {{200, movements(20)}, {200, refusal("500", "服务器忙")}, {200, movements(1, 21)}});
  open();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->detailsDataArray().size() == 20; }));
  nextPage(2);
  EXPECT_TRUE(waitForTip("服务器忙"));
  EXPECT_EQ(page->detailsDataArray().size(), 20u);
  EXPECT_NE(page->refreshFooter()->state(), lq::RefreshState::NoMoreData);
  nextPage(3);
  // The page number moves on only after a success: page 1 failed, so page 1 is asked for again.
  // Moving on at the failure would lose its rows.
  EXPECT_EQ(pageAsked(2), "1");
  EXPECT_EQ(page->detailsDataArray().size(), 21u);
}

TEST_F(BalanceDetailsTest, AnEmptyLogShowsItsTextWithoutFooterOrHairline) {
  service.onJson("api/finance/log/user", movements(0));
  open();
  // The label may not exist until the empty answer is handled, so the pointer is tested before its
  // text.
  ASSERT_TRUE(
      lqtest::runUntil([&] { return page->emptyLabel() && page->emptyLabel()->text() == "您还没有交易记录哦！"; }));
  EXPECT_FALSE(page->emptyLabel()->isHidden());
  EXPECT_TRUE(page->refreshFooter()->isHidden());
  EXPECT_TRUE(!page->footerView() || page->footerView()->isHidden());
}

TEST_F(BalanceDetailsTest, WithoutNetworkOrSessionNothingIsSent) {
  // Set before the page opens, because opening it is what starts the first load.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  open();
  EXPECT_TRUE(waitForTip("您当前没有网络,请检查您的网络"));
  window->setHidden(true);

  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  // The network is back, so the missing session is now the one thing that holds the request back.
  GlobalDataModel::sharedInstance()->setUserSession(std::nullopt);
  root = kit::make<kit::ViewController>();
  root->init();
  show(root);
  open();
  // The condition never comes true, so this simply runs the loop for 0.2 s, time enough for an
  // unwanted request to show up.
  lqtest::runUntil([] { return false; }, 0.2);
  // The count is not cleared between the two halves, so zero covers the missing network as well as
  // the missing session.
  EXPECT_EQ(service.requestCount("api/finance/log/user"), 0u);
  // A load that is turned away must still end the header's refreshing state.
  EXPECT_FALSE(page->refreshHeader()->isRefreshing());
  EXPECT_TRUE(page->detailsDataArray().empty());
}

TEST_F(BalanceDetailsTest, ARowShowsTheAmountAndKindOfItsMovement) {
  // Amounts are in fen: 1 becomes 0.01 and 12345 becomes 123.45. Type 1 reads the income with a
  // plus sign, type 2 the expenditure with a minus sign, and the log source picks the kind. The
  // last two rows have other types and must leave both texts empty, even where an income is given.
  struct Row {
    json movement;
    const char* money;
    int64_t color;  // 0: not checked
    const char* kind;
  } rows[] = {
      {{{"operate_type", 1}, {"income", 5000}, {"log_source", 4}}, "+￥50.00", 0x45B701, "充值"},
      {{{"operate_type", 2}, {"expenditure", 1}, {"log_source", 2}}, "-￥0.01", 0xFF4770, "提现"},
      {{{"operate_type", 2}, {"expenditure", 12345}, {"log_source", 5}}, "-￥123.45", 0xFF4770, "消费"},
      {{{"operate_type", 1}, {"income", 300}, {"log_source", 3}}, "+￥3.00", 0x45B701, "退款"},
      {{{"operate_type", 7}, {"income", 300}, {"log_source", 9}}, "", 0, ""},
      {{{"operate_type", 0}, {"log_source", 1}}, "", 0, ""},
  };
  // One cell reused for every row: nothing of an earlier movement stays.
  auto cell = kit::make<VZBalanceDetailsCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, VZBalanceDetailsVC::kCellIdentifier);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.movement.dump());
    // A new item for each row, so anything left over from an earlier movement could only come from
    // the cell.
    VZBalanceDetailsItem item;
    json data = row.movement;
    data["title"] = "标题";
    data["create_time"] = "2016-06-15 12:00:00";
    lq::mapInto(item, data);
    cell->configBalanceDetailsCellWith(item);
    EXPECT_EQ(cell->detailsMoneyLabel()->text(), row.money);
    EXPECT_EQ(cell->detailsOperationLabel()->text(), row.kind);
    if (row.color) {
      EXPECT_EQ(cell->detailsMoneyLabel()->textColor(), colorWithHex(row.color));
    }
    EXPECT_EQ(cell->detailsTitleLabel()->text(), "标题");
    EXPECT_EQ(cell->detailsTimeLabel()->text(), "2016-06-15 20:00:00") << "the service's UTC time, shown in Shanghai";
  }
}

TEST_F(BalanceDetailsTest, DrawnReadably) {
  // One income and one expenditure, so both signs are drawn; 2550 fen must read 25.50.
  service.onJson("api/finance/log/user", answer({{"listdata",
                                                  {{{"id", 1},
                                                    {"operate_type", 1},
                                                    {"log_source", 4},
                                                    {"income", 5000},
                                                    {"title", "100元充值卡"},
                                                    {"create_time", "2016-06-15 12:00:00"}},
                                                   {{"id", 2},
                                                    {"operate_type", 2},
                                                    {"log_source", 5},
                                                    {"expenditure", 2550},
                                                    {"title", "法式渐变美甲"},
                                                    {"create_time", "2016-06-14 09:30:00"}}}}}));
  open();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->detailsDataArray().size() == 2; }));
  // Lets running animations end before the layout and the check of the screen.
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"余额明细", "100元充值卡", "+￥50.00", "充值", "法式渐变美甲", "-￥25.50", "消费"}));
}

}  // namespace
}  // namespace wallettest
