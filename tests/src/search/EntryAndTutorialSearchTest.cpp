// The search entry page of each kind and the tutorial results it opens, against the loopback
// service: placeholders, history, blank words, the search key, rows and paging.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "kit/controls/Label.h"
#include "kit/controls/SearchBar.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "search/VZBaseSearchVC.h"
#include "search/history/DBManager.h"
#include "search/history/VZSearchHistoryView.h"
#include "search/results/VZHomeSearchPostVC.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/lists/VZCourseCell.h"
#include "ui/routes/VZSearchRoutes.h"

namespace {

using json = nlohmann::json;
using Words = std::vector<std::string>;

// A kind without stored history counts as an empty list, so tests can compare without unwrapping.
Words historyOf(int64_t kind) {
  return DBManager::defaultDBManager()->getHistory(kind).value_or(Words{});
}

// Makes a search reply with ids counting up from first. The first row is a "video" whatever type
// says, so tutorials(10, 1) is a single video with id 10 and tutorials(1, 3) a video followed by
// two posts. A count of 0 gives an empty list, not a null.
std::string tutorials(int64_t first, int64_t count, const char* type = "post") {
  json list = json::array();
  for (int64_t i = 0; i < count; ++i)
    list.push_back({{"post_type", i == 0 ? "video" : type},
                    {"post_id", first + i},
                    {"post_content", "教程" + std::to_string(first + i)}});
  return json{{"code", "1"}, {"content", {{"pool", "post"}, {"sqs", list}}}}.dump();
}

// Shows an empty root screen and pushes the search pages on top of it, so popping to the root
// gives each round a fresh start.
class SearchScreens : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    lqtest::LoopbackScreenTest::SetUp();
    service.onJson("mapi/search", tutorials(1, 3));
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
  }
  // The order matters: first real time for replies from the loopback service, then the test clock
  // for animations, then the work these left pending, and the layout last, so that it sees the
  // final rows.
  void settle() {
    lqtest::runUntil([&] { return false; }, 0.2);
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
    window->layoutIfNeeded();
  }
  std::shared_ptr<VZBaseSearchVC> openEntry(int64_t style) {
    entry = std::dynamic_pointer_cast<VZBaseSearchVC>(VZRoutes::searchEntry(style));
    nav->pushViewController(entry, false);
    settle();
    return entry;
  }
  // Acts as the keyboard's search key by calling the bar's delegate. The pushed results page has a
  // bar of its own, so the caller says which bar is meant.
  void search(kit::SearchBar& bar, const std::string& text) {
    bar.setText(text);
    bar.delegate()->searchBarSearchButtonClicked(bar);
    settle();
  }
  std::shared_ptr<VZBaseSearchVC> entry;
};

TEST_F(SearchScreens, EntryPageOfEachKind) {
  struct Kind {
    int64_t style;
    const char* placeholder;
    int64_t history;
    bool opensTutorials;
  };
  // Each kind keeps its own history. All three save the word, but only style 0 opens the tutorial
  // results; the other two stay on the entry page.
  const Kind kinds[] = {
      {0, "搜索原创教程", DBManager::kTutorials, true},
      {1, "搜索视频", DBManager::kVideos, false},
      {3, "搜索店铺", DBManager::kShops, false},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.placeholder);
    // An older word is already there, so finding the new one at index 0 proves that it was put in
    // front.
    DBManager::defaultDBManager()->saveSearchHistory(kind.history, "旧词");
    openEntry(kind.style);
    EXPECT_EQ(entry->searchBar()->placeholder(), kind.placeholder);
    EXPECT_TRUE(entry->searchBar()->isFirstResponder());
    EXPECT_EQ(entry->histtoryView()->searchType(), kind.history);
    search(*entry->searchBar(), "新词");
    // The keyword heads the history at once.
    EXPECT_EQ(entry->histtoryView()->resultArray().at(0), "新词");
    EXPECT_EQ(historyOf(kind.history).at(0), "新词");
    EXPECT_FALSE(entry->searchBar()->isFirstResponder());
    const bool opened = nav->topViewController() != entry;
    EXPECT_EQ(opened, kind.opensTutorials);
    if (opened) {
      auto results = std::dynamic_pointer_cast<VZHomeSearchPostVC>(nav->topViewController());
      ASSERT_TRUE(results);
      EXPECT_EQ(results->searchText(), "新词");
    }
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
  // Any other kind: no placeholder, no results.
  openEntry(9);
  EXPECT_EQ(entry->searchBar()->placeholder(), "");
  search(*entry->searchBar(), "随便");
  EXPECT_EQ(nav->topViewController(), entry);
}

TEST_F(SearchScreens, EntryRefusesBlankWordsAndKeepsAPickedEntryInPlace) {
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kTutorials, "甲油胶");
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kTutorials, "法式");
  openEntry(0);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"法式", "甲油胶"}));
  // Two blanks count as nothing typed: a tip shows, no page opens and the history stays as it was.
  search(*entry->searchBar(), "  ");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"您还什么都没输入呢!~"}));
  EXPECT_EQ(nav->topViewController(), entry);
  EXPECT_EQ(historyOf(DBManager::kTutorials), (Words{"法式", "甲油胶"}));

  // Picking from the history searches at once but does not move the word to the front, as typing
  // it would: 法式 still comes first afterwards.
  entry->didSelectedHistory("甲油胶", DBManager::kTutorials);
  settle();
  auto results = std::dynamic_pointer_cast<VZHomeSearchPostVC>(nav->topViewController());
  ASSERT_TRUE(results);
  EXPECT_EQ(results->searchText(), "甲油胶");
  EXPECT_EQ(historyOf(DBManager::kTutorials), (Words{"法式", "甲油胶"}));
}

TEST_F(SearchScreens, TutorialResultsSearchKeyRowsAndVideoMark) {
  openEntry(0);
  search(*entry->searchBar(), "猫 眼");
  auto results = std::dynamic_pointer_cast<VZHomeSearchPostVC>(nav->topViewController());
  ASSERT_TRUE(results);
  ASSERT_TRUE(waitFor("mapi/search", 1));
  settle();
  // The words typed are kept with their inner blank and the fixed words are added behind them.
  EXPECT_EQ(requestsTo("mapi/search").back().field("search_key"), "猫 眼 美甲教程 视频教程");
  ASSERT_EQ(results->dataArray().size(), 3u);
  auto videoRow = std::dynamic_pointer_cast<VZCourseCell>(results->tableView()->cellForRowAtIndexPath({0, 0}));
  auto postRow = std::dynamic_pointer_cast<VZCourseCell>(results->tableView()->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(videoRow && postRow);
  EXPECT_TRUE(videoRow->isVideo());
  EXPECT_FALSE(postRow->isVideo());
  EXPECT_FALSE(videoRow->videoImage()->isHidden()) << "a video row shows its play mark";
  EXPECT_TRUE(lqtest::showsReadably(*window, {"教程1", "教程2"}));

  // A search here: blanks are words, an empty bar is refused; results replace the rows.
  service.onJson("mapi/search", tutorials(10, 1));
  // An empty text sends nothing, so the count stays at the one request from opening the page.
  search(*results->searchBar(), "");
  EXPECT_EQ(service.requestCount("mapi/search"), 1u);
  // Unlike the entry page, the results page takes a single blank as a word. It is sent, which
  // gives two blanks at the start of the key, and saved at the head of the history.
  search(*results->searchBar(), " ");
  ASSERT_TRUE(waitFor("mapi/search", 2));
  settle();
  EXPECT_EQ(requestsTo("mapi/search").back().field("search_key"), "  美甲教程 视频教程");
  // A new search replaces the three rows; adding to them would give four.
  EXPECT_EQ(results->dataArray().size(), 1u);
  EXPECT_EQ(historyOf(DBManager::kTutorials), (Words{" ", "猫 眼"}));

  // A row opens the tutorial page.
  results->didSelectRowAtIndexPath(*results->tableView(), {0, 0});
  settle();
  EXPECT_NE(nav->topViewController(), results);
}

TEST_F(SearchScreens, TutorialNextPagesAndAFailedOne) {
  openEntry(0);
  search(*entry->searchBar(), "猫眼");
  auto results = std::dynamic_pointer_cast<VZHomeSearchPostVC>(nav->topViewController());
  ASSERT_TRUE(waitFor("mapi/search", 1));
  settle();
  // An error reply to a next page leaves the three rows standing.
  service.onJson("mapi/search", R"({"code":"9505","message":"参数错误"})");
  results->loadMoreData();
  ASSERT_TRUE(waitFor("mapi/search", 2));
  settle();
  EXPECT_EQ(results->dataArray().size(), 3u);
  // The same next page is asked for again.
  service.onJson("mapi/search", tutorials(4, 0));
  results->loadMoreData();
  ASSERT_TRUE(waitFor("mapi/search", 3));
  settle();
  // Requests 1 and 2 are the failed page and its repeat. The equal index shows that a failure does
  // not move the page on, as otherwise its rows would be skipped.
  EXPECT_EQ(requestsTo("mapi/search").at(1).field("page_index"), requestsTo("mapi/search").at(2).field("page_index"));
  EXPECT_EQ(results->dataArray().size(), 3u);
  // A tap on an empty list does nothing.
  service.onJson("mapi/search", tutorials(1, 0));
  // Loads from the start and replaces the rows, so an empty reply now clears the list and brings
  // up the message, whereas the empty next page above left the rows.
  results->loadData();
  ASSERT_TRUE(waitFor("mapi/search", 4));
  settle();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"未搜索到您想要的内容哦!~"}));
  // There is no row 0 any more, so the index must be checked against the rows before one is
  // opened.
  results->didSelectRowAtIndexPath(*results->tableView(), {0, 0});
  settle();
  EXPECT_EQ(nav->topViewController(), results);
}

}  // namespace
