/*
 * Tests the evaluations page together with the lists it holds, first the request parameters alone
 * and then whole pages against the loopback service. Opening the page asks for a summary, which
 * fills the tab titles and the score header, and creates the first list, which loads its own rows;
 * the other lists come into being when their tabs are shown. Loading a list's first page asks for
 * the summary again, so the tests count requests to see who asked. Answers have to be registered
 * before the page is opened.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EvaluationFixture.h"
#include "evaluation/VZEvalutionListVC.h"
#include "evaluation/VZEvalutionScoreView.h"
#include "evaluation/VZEvalutionVC.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "lq/views/PhotoBrowser.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "lq/views/StarRatingView.h"
#include "support/HUDText.h"
#include "ui/evaluation/VZEvalutionCell.h"

namespace evaltest {
namespace {

// A styled title wins over the plain one, since a button may carry either. With neither, the
// result is an empty string and the comparison fails visibly.
std::string tabTitle(const VZMyVoucherSelectHeader& header, size_t index) {
  const auto& button = header.buttons()[index];
  if (auto shown = button->attributedTitleForState(kit::ControlStateNormal)) return shown->string();
  return button->titleForState(kit::ControlStateNormal).value_or("");
}

// The type picks the name of the id field and the list picks the grade. List 0 asks for everything
// and sends no grade_type; lists 1 to 3 send require_type "grade" with positive, neutral or bad.
// An unknown type such as 5 leaves the id out but still sends the rest.
TEST(EvaluationParameters, ByTypeAndList) {
  struct Case {
    uint64_t type, list;
    json expected;
  } cases[] = {
      {0, 0, {{"store_id", "7"}, {"require_type", "all"}}},
      {1, 1, {{"goods_id", "7"}, {"require_type", "grade"}, {"grade_type", "positive"}}},
      {2, 2, {{"coupons_id", "7"}, {"require_type", "grade"}, {"grade_type", "neutral"}}},
      {1, 3, {{"goods_id", "7"}, {"require_type", "grade"}, {"grade_type", "bad"}}},
      {5, 0, {{"require_type", "all"}}},
  };
  for (const auto& c : cases) {
    auto list = kit::make<VZEvalutionListVC>();
    list->initWithEvaltionType(c.type, c.list);
    list->setKeyWord("7");
    EXPECT_EQ(list->getDisParames(), c.expected) << c.type << "/" << c.list;
  }
  // The summary uses the same id names by type but carries no grade fields, so an unknown type
  // gives an empty object.
  const std::pair<int64_t, json> pages[] = {
      {0, {{"store_id", "7"}}}, {1, {{"goods_id", "7"}}}, {2, {{"coupons_id", "7"}}}, {3, json::object()}};
  for (const auto& [type, expected] : pages) {
    auto page = kit::make<VZEvalutionVC>();
    page->initWithShowBackButton(true);
    page->setEvalutionType(type);
    // The page's summary takes its id from here, while a list takes its own from the key word.
    page->setItem_id("7");
    EXPECT_EQ(page->getEvalutionParames(), expected) << type;
  }
}

// Holds a page opened for goods 5 on top of an empty root. A test calls serve, then open, then
// listLoaded before it reads rows or titles.
class EvaluationsPage : public EvaluationScreenTest {
 protected:
  void serve(const json& summary, const json& rows) {
    service.onJson("mapi/get_evaluation_info_of_a_goods", answer(summary));
    service.onJson("mapi/get_evaluations_of_a_goods", answer({{"list_data", rows}}));
  }
  // Type, key word and id are set before the push, because the requests start once the page is
  // shown.
  void open() {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZEvalutionVC>();
    page->initWithShowBackButton(true);
    page->setEvalutionType(1);
    page->setKeyWord("5");
    page->setItem_id("5");
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
  }
  // Waits until the list exists and its header has stopped refreshing, and gives false when that
  // takes too long. A failed load ends the refresh too, so true does not mean that rows arrived.
  bool listLoaded(size_t index) {
    return lqtest::runUntil(
        [&] {
          const auto& list = page->lists()[index];
          return list && list->header() && !list->header()->isRefreshing();
        },
        10);
  }
  std::shared_ptr<VZEvalutionVC> page;
};

TEST_F(EvaluationsPage, SummaryFillsTheTabsAndTheScoreHeader) {
  serve(summaryJson(3), json::array({evaluationJson(0)}));
  open();
  ASSERT_TRUE(waitFor("mapi/get_evaluation_info_of_a_goods", 1));
  ASSERT_TRUE(listLoaded(0));
  settle();
  EXPECT_EQ(requestsTo("mapi/get_evaluation_info_of_a_goods")[0].field("goods_id"), "5");
  const auto list = requestsTo("mapi/get_evaluations_of_a_goods");
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].field("require_type"), "all");
  // Pages are counted from 0, ten rows at a time.
  EXPECT_EQ(list[0].field("page_index"), "0");
  EXPECT_EQ(list[0].field("page_size"), "10");
  EXPECT_EQ(tabTitle(*page->selectHeader(), 1), "好评(12)");
  EXPECT_EQ(tabTitle(*page->selectHeader(), 3), "差评") << "0 shows the bare title";
  EXPECT_EQ(page->scoreHeader()->colligateScoreLabel()->text(), "4.3");
  // The stars keep the finer value: 0.852 × 5 = 4.26, which the label rounds to 4.3.
  EXPECT_DOUBLE_EQ(page->scoreHeader()->colligateStarRateView()->scorePercent(), 0.852);
  EXPECT_DOUBLE_EQ(page->scoreHeader()->rightStarArr()[0]->scorePercent(), 0.9) << "形象 4.5";
  EXPECT_DOUBLE_EQ(page->scoreHeader()->rightStarArr()[3]->scorePercent(), 0.8) << "服务 4";

  // A count of 0 drops the brackets, and counts above 99 are shown as 99, so 150 reads like 99.
  const std::pair<int64_t, std::string> counts[] = {{0, "全部"}, {3, "全部(3)"}, {99, "全部(99)"}, {150, "全部(99)"}};
  for (const auto& [count, title] : counts) {
    service.onJson("mapi/get_evaluation_info_of_a_goods", answer(summaryJson(count)));
    // Read before asking, so that the wait below is for the new answer and is not satisfied by an
    // earlier one.
    const size_t before = service.requestCount("mapi/get_evaluation_info_of_a_goods");
    page->getEvalutionInfo();
    ASSERT_TRUE(waitFor("mapi/get_evaluation_info_of_a_goods", before + 1));
    settle();
    EXPECT_EQ(tabTitle(*page->selectHeader(), 0), title) << count;
  }
}

TEST_F(EvaluationsPage, EveryFirstPageAsksForTheSummaryAgainAndTabsFollowSwipes) {
  serve(summaryJson(3), json::array({evaluationJson(0), evaluationJson(1)}));
  service.onJson("mapi/get_evaluations_of_a_goods", answer({{"list_data", json::array({evaluationJson(0)})}}));
  open();
  ASSERT_TRUE(listLoaded(0));
  settle();
  const auto summaries = [&] { return service.requestCount("mapi/get_evaluation_info_of_a_goods"); };
  EXPECT_EQ(summaries(), 2u) << "the page's own and the first list's";
  // Tab 3 has not been shown yet, so its list does not exist and has asked for nothing.
  EXPECT_FALSE(page->lists()[3]);

  page->didSelectedItemIndex(3);
  window->layoutIfNeeded();
  EXPECT_EQ(page->swipeView()->currentPage(), 3) << "a tab tap moves the pages at once";
  ASSERT_TRUE(listLoaded(3));
  settle();
  // Showing tab 3 loads its first page, which brings the count from 2 to 3.
  EXPECT_EQ(summaries(), 3u);

  page->lists()[0]->header()->beginRefreshing();
  ASSERT_TRUE(listLoaded(0));
  settle();
  EXPECT_EQ(summaries(), 4u) << "pull-to-refresh asks again";

  // The pages are moved from code, so the end of the swipe is reported by hand; that report is
  // what moves the tab.
  page->swipeView()->scrollToPage(2, 0);
  page->swipeViewDidEndDecelerating(*page->swipeView());
  EXPECT_EQ(page->selectHeader()->selectIndex(), 2) << "a swipe selects its tab";
  // List 2 is new, so its first page raises the count from 4 to 5. Going back to tab 3 afterwards
  // must leave it there.
  ASSERT_TRUE(listLoaded(2));
  settle();
  page->didSelectedItemIndex(3);
  settle();
  EXPECT_EQ(summaries(), 5u) << "returning to a tab already shown asks nothing";
}

TEST_F(EvaluationsPage, EmptyListsTellTheirKind) {
  // No rows and a count of 0, answered successfully: an empty list is a normal state here and not
  // an error.
  serve(summaryJson(0), json::array());
  open();
  ASSERT_TRUE(listLoaded(0));
  page->didSelectedItemIndex(3);
  window->layoutIfNeeded();
  ASSERT_TRUE(listLoaded(3));
  settle();
  const auto& all = page->lists()[0];
  const auto& bad = page->lists()[3];
  // The text names the list's own grade, so the full list and the bad one differ.
  EXPECT_EQ(all->emptyLabel()->text(), "暂时还没有任何评价哦!~");
  EXPECT_FALSE(all->emptyLabel()->isHidden());
  EXPECT_EQ(bad->emptyLabel()->text(), "暂时还没有任何差评哦!~");
  EXPECT_TRUE(bad->isHappyEmpty()) << "the cheerful picture";
  EXPECT_FALSE(bad->emptyView()->isHidden());
  // The picture stands directly on the text: its bottom edge is the label's top edge.
  EXPECT_DOUBLE_EQ(bad->emptyView()->frame().maxY(), bad->emptyLabel()->frame().origin.y);
  EXPECT_EQ(lqtest::hudText(*window, kTipViewTag), "") << "no error inside the page";
}

TEST_F(EvaluationsPage, ListFailureInsideThePageShowsNothingAndKeepsTheRows) {
  serve(summaryJson(3), json::array({evaluationJson(0)}));
  open();
  ASSERT_TRUE(listLoaded(0));
  settle();
  // The first load succeeded, so there is one row to lose when the refresh fails.
  service.on("mapi/get_evaluations_of_a_goods", {500, "oops"});
  page->lists()[0]->header()->beginRefreshing();
  ASSERT_TRUE(listLoaded(0));
  settle();
  // Rows are kept when a refresh fails; clearing them before the answer came would leave 0 here.
  EXPECT_EQ(page->lists()[0]->dataArray().size(), 1u);
  EXPECT_EQ(lqtest::hudText(*window, kTipViewTag), "");
}

// The base screen's error shows only on a visible screen: a failed summary while the evaluations
// page is in front, a failed page of a list pushed as a screen of its own.
TEST_F(EvaluationsPage, AFailureShowsOnlyOnTheVisibleScreen) {
  // The HTTP status is 200 and the failure is in the body's code, whose message becomes the tip.
  const lqtest::LoopbackService::Response failed{200, R"({"code": "5", "message": "评价暂时不可用"})"};
  const auto tip = [&] { return lqtest::hudText(*window, kTipViewTag); };
  service.on("mapi/get_evaluation_info_of_a_goods", failed);
  // The list succeeds, so the tip can come from the summary alone.
  service.onJson("mapi/get_evaluations_of_a_goods", answer({{"list_data", json::array()}}));
  open();
  ASSERT_TRUE(listLoaded(0));
  settle();
  EXPECT_EQ(tip(), "评价暂时不可用") << "the summary of the page in front";

  // Lets the first tip run out; otherwise it could still be on screen when the empty text is
  // checked.
  lqtest::clock().advance(3);
  auto over = kit::make<kit::ViewController>();
  over->init();
  nav->pushViewController(over, false);
  const size_t asked = service.requestCount("mapi/get_evaluation_info_of_a_goods");
  page->getEvalutionInfo();
  // An empty tip proves something only after the failed answer has arrived and been handled.
  ASSERT_TRUE(waitFor("mapi/get_evaluation_info_of_a_goods", asked + 1));
  settle();
  EXPECT_EQ(tip(), "") << "the page covered by another screen";

  service.on("mapi/get_evaluations_of_a_goods", failed);
  auto list = kit::make<VZEvalutionListVC>();
  // The same kind of list that stays silent inside the page, now pushed by itself. Type 1 with
  // list 2 asks for the neutral grades of goods 5.
  list->initWithEvaltionType(1, 2);
  list->setKeyWord("5");
  nav->pushViewController(list, false);
  window->layoutIfNeeded();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->header() && !list->header()->isRefreshing(); }, 10));
  settle();
  EXPECT_EQ(tip(), "评价暂时不可用") << "a list that is a screen of its own";
  EXPECT_EQ(requestsTo("mapi/get_evaluations_of_a_goods").back().field("grade_type"), "neutral");
}

TEST_F(EvaluationsPage, AThumbnailTapPushesTheBrowserWithAllPhotos) {
  serve(summaryJson(1), json::array({evaluationJson(6)}));
  open();
  ASSERT_TRUE(listLoaded(0));
  settle();
  // The table's visible cells are read after a layout, once the loaded row has been placed.
  window->layoutIfNeeded();
  auto cells = page->lists()[0]->tableView()->visibleCells();
  ASSERT_EQ(cells.size(), 1u);
  auto row = std::dynamic_pointer_cast<VZEvalutionCell>(cells[0]);
  ASSERT_TRUE(row);
  // Starting from the row, the search ends at the page and not at the list controller inside it.
  EXPECT_EQ(row->viewControllerOfSuperView(*row), page);
  // The fourth thumbnail opens the browser at index 3, yet the browser gets all six photos of the
  // evaluation.
  row->imageBtn()[3]->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto browser = std::dynamic_pointer_cast<lq::PhotoBrowser>(nav->topViewController());
  ASSERT_TRUE(browser) << "pushed on the page's navigation controller";
  EXPECT_EQ(browser->currentIndex(), 3u);
  const auto& photos = browser->photos();
  ASSERT_EQ(photos.size(), 6u);
  EXPECT_EQ(photos[5].photoId, "m5");
  // The browser loads the large 600 size and not the thumbnail's address.
  EXPECT_TRUE(photos[5].largeImageURL.ends_with("f5_600_600")) << photos[5].largeImageURL;
}

}  // namespace
}  // namespace evaltest
