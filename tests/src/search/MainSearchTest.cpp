// The main search with its kind tabs and the Pictures tab's search page, against the loopback
// service: tabs, hot words per kind, history, searches opening the result screens, cancel.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/SearchBar.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Input.h"
#include "search/VZPrettySearchVC.h"
#include "search/VZSearchMainController.h"
#include "search/filters/VZTypeView.h"
#include "search/history/DBManager.h"
#include "search/history/VZSearchTagView.h"
#include "search/results/VZSearchPostResultController.h"
#include "search/results/VZSearchUserResultController.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/lists/VScrollView.h"
#include "ui/routes/VZSearchRoutes.h"

namespace {

using json = nlohmann::json;
using Words = std::vector<std::string>;

std::string hotWords(const Words& words) {
  return json{{"code", "1"}, {"msg", "ok"}, {"content", words}}.dump();
}

// A kind with nothing stored yields an empty list, so tests can compare or call empty() without
// checking the optional first. Words come latest first.
Words historyOf(int64_t kind) {
  return DBManager::defaultDBManager()->getHistory(kind).value_or(Words{});
}

constexpr const char* kGoodsHot = "mapi/hot_search_tags_goods";
constexpr const char* kShopHot = "mapi/hot_search_tags_store";
constexpr const char* kPictureHot = "mapi/hot_search_tags";
constexpr const char* kUserHot = "mapi/hot_search_tags_user";

class MainSearch : public lqtest::LoopbackScreenTest {
 protected:
  // Each kind answers with words of its own, so a test can tell from the words on screen which
  // kind was asked for. The empty post list on mapi/search lets a results screen load without
  // adding rows that the text checks might meet.
  void SetUp() override {
    lqtest::LoopbackScreenTest::SetUp();
    service.onJson(kGoodsHot, hotWords({"法式", "渐变"}));
    service.onJson(kShopHot, hotWords({"甲漆坊"}));
    service.onJson(kPictureHot, hotWords({"猫眼"}));
    service.onJson(kUserHot, hotWords({"小鹿"}));
    service.onJson("mapi/search", R"({"code":"1","content":{"pool":"post","sqs":[]}})");
  }
  void open() {
    page = std::dynamic_pointer_cast<VZSearchMainController>(VZRoutes::searchMain());
    show(page);
    settle();
  }
  void settle() {
    lqtest::runUntil([&] { return false; }, 0.2);
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
    window->layoutIfNeeded();
  }
  // Taps the real tab button, so the tab view's own handling is covered as well. The index is the
  // position in the tab row, which is neither the page's type() nor its history kind, and at()
  // throws if there is no such tab.
  void choose(size_t tab) {
    kit::input::tap(page->typeView()->buttons().at(tab));
    settle();
  }
  // Calls the page's handler directly with the text already in the bar, as the handler reads the
  // word from there.
  void search(const std::string& word) {
    page->searchBar()->setText(word);
    page->searchBarSearchButtonClicked(*page->searchBar());
    settle();
  }
  void back() {
    nav->popViewControllerAnimated(false);
    settle();
  }
  std::shared_ptr<VZSearchMainController> page;
};

TEST_F(MainSearch, OpensOnTheFirstTabWithItsPlaceholderAndTheKeyboard) {
  // Stored before the page opens, so that the history block has a word to show on the first
  // layout.
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kStyles, "裸色");
  open();
  EXPECT_EQ(page->type(), 4);
  EXPECT_EQ(page->searchBar()->placeholder(), "搜索款式、店铺、美图、用户");
  EXPECT_TRUE(page->searchBar()->isFirstResponder());
  EXPECT_EQ(service.requestCount(kGoodsHot), 1u);
  // The history block starts exactly where the block of hot words ends, so its position depends on
  // the height those words need.
  EXPECT_EQ(page->historyView()->frame().y(), page->tagView()->frame().maxY());
  EXPECT_TRUE(
      lqtest::showsReadably(*window, {"款式", "店铺", "美图", "用户", "热门搜索", "法式", "渐变", "历史搜索", "裸色"}));
}

TEST_F(MainSearch, LinkOpenerSeesTheFirstTabWithAnEmptyBar) {
  // The route is given a word, yet the page must open on the first tab, type 4, and leave the bar
  // empty.
  auto screen = std::dynamic_pointer_cast<VZSearchMainController>(VZRoutes::search("猫眼"));
  show(screen);
  settle();
  EXPECT_EQ(screen->type(), 4);
  EXPECT_EQ(screen->searchBar()->text(), "");
}

TEST_F(MainSearch, EachTabSearchesItsKindAndSavesItsHistory) {
  struct Tab {
    size_t index;
    const char* placeholder;
    int32_t type;
    int64_t history;
    const char* hotPath;
    const char* hotWord;
  };
  // The first tab comes last on purpose. open() has already loaded its hot words, so returning to
  // it after the other three shows whether the stored words are used again, which the request
  // count at the end confirms.
  const Tab tabs[] = {
      {1, "搜索店铺", 1, DBManager::kShops, kShopHot, "甲漆坊"},
      {2, "搜索美图", 0, DBManager::kPictures, kPictureHot, "猫眼"},
      {3, "搜索用户", 2, DBManager::kUsers, kUserHot, "小鹿"},
      {0, "搜索款式", 4, DBManager::kStyles, kGoodsHot, "法式"},
  };
  open();
  for (const auto& tab : tabs) {
    SCOPED_TRACE(tab.placeholder);
    choose(tab.index);
    EXPECT_EQ(page->searchBar()->placeholder(), tab.placeholder);
    EXPECT_EQ(page->type(), tab.type);
    EXPECT_EQ(page->historyKind(), tab.history);
    EXPECT_EQ(page->tagView()->searchTags().at(0), tab.hotWord);
    EXPECT_TRUE(lqtest::showsReadably(*window, {tab.placeholder, "热门搜索", tab.hotWord}));
    // The word differs from tab to tab, so one saved under the wrong kind could not pass as the
    // entry expected here.
    const std::string word = std::string("词") + tab.placeholder;
    search(word);
    EXPECT_EQ(historyOf(tab.history).at(0), word);
    auto top = nav->topViewController();
    ASSERT_NE(top, page);
    // Only the picture and user searches have their results class and text checked. For shops and
    // styles it is enough that another screen is on top.
    if (tab.type == 0) {
      auto results = std::dynamic_pointer_cast<VZSearchPostResultController>(top);
      ASSERT_TRUE(results);
      EXPECT_EQ(results->searchText(), word);
    } else if (tab.type == 2) {
      auto results = std::dynamic_pointer_cast<VZSearchUserResultController>(top);
      ASSERT_TRUE(results);
      EXPECT_EQ(results->searchText(), word);
    }
    back();
    // Coming back empties the bar and shows the word first in the history.
    EXPECT_EQ(page->searchBar()->text(), "");
    EXPECT_EQ(page->historyView()->searchTags().at(0), word);
  }
  // Each kind's hot words were asked for once; the first tab's came from the cache.
  EXPECT_EQ(service.requestCount(kGoodsHot), 1u);
  EXPECT_EQ(service.requestCount(kShopHot), 1u);
}

TEST_F(MainSearch, LateHotWordsForAnEarlierTabStayOutOfTheCurrentOne) {
  // Shop requests stay unanswered from here until releaseAll(), which lets the test decide that
  // the answer arrives after the tab has changed.
  service.hold(kShopHot);
  open();
  choose(1);
  // Makes sure that the shop request is really out before the tab changes. Without this wait the
  // test could pass with no late answer at all.
  ASSERT_TRUE(service.waitForHeld(kShopHot, 1));
  choose(2);
  EXPECT_EQ(page->tagView()->searchTags(), Words{"猫眼"});
  service.releaseAll(kShopHot);
  settle();
  EXPECT_EQ(page->tagView()->searchTags(), Words{"猫眼"});
  // The late answer was kept for its own tab: choosing it asks no more.
  choose(1);
  EXPECT_EQ(page->tagView()->searchTags(), Words{"甲漆坊"});
  EXPECT_EQ(service.requestCount(kShopHot), 1u);
}

TEST_F(MainSearch, BlankSearchDoesNothingAndWordTapsSearch) {
  open();
  // Three spaces count as blank on this page: no screen opens and nothing is saved.
  search("   ");
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_TRUE(historyOf(DBManager::kStyles).empty());

  choose(3);
  // Tapping a hot word does the same as typing it: the word reaches the results screen and is
  // saved in the history of the current tab.
  kit::input::tap(page->tagView()->tagButtons().at(0));
  settle();
  auto users = std::dynamic_pointer_cast<VZSearchUserResultController>(nav->topViewController());
  ASSERT_TRUE(users);
  EXPECT_EQ(users->searchText(), "小鹿");
  back();
  EXPECT_EQ(historyOf(DBManager::kUsers), Words{"小鹿"});
  // A history word searches without moving in the history.
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kUsers, "阿紫");
  // The word was written straight to the store, so the view has to be told to read it again. The
  // history is then 阿紫, 小鹿, and the button at index 1 is the older word.
  page->showHistoryView();
  kit::input::tap(page->historyView()->tagButtons().at(1));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<VZSearchUserResultController>(nav->topViewController()));
}

TEST_F(MainSearch, ClearingTheHistoryScrollsBackAndHidesTheLine) {
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kStyles, "裸色");
  open();
  // Moved away from the top first, as the later check for offset 0 would prove nothing on a page
  // that never scrolled.
  page->words().contentScroll()->setContentOffset({0, 30});
  kit::input::tap(page->historyView()->clearButton());
  // The clear button only raises an alert. The history goes after the alert's button at index 1 is
  // clicked.
  kit::Alert::top()->clickButtonAtIndex(1);
  settle();
  EXPECT_EQ(page->words().contentScroll()->contentOffset().y, 0);
  EXPECT_TRUE(page->tagView()->bottomLine()->isHidden());
  EXPECT_TRUE(page->historyView()->isHidden());
}

TEST_F(MainSearch, CancelGoesBackAndCancelsTheHotWords) {
  auto root = kit::make<kit::ViewController>();
  root->init();
  // The search page is pushed over a root of its own here, so that cancel has a screen to return
  // to.
  show(root);
  service.hold(kGoodsHot);
  page = std::dynamic_pointer_cast<VZSearchMainController>(VZRoutes::searchMain());
  nav->pushViewController(page, false);
  settle();
  ASSERT_TRUE(service.waitForHeld(kGoodsHot, 1));
  kit::input::tap(page->searchBar()->cancelButton());
  settle();
  EXPECT_EQ(nav->topViewController(), root);
  // The answer is let go after the page has left the stack. The fixture still holds the page, so
  // its tag view can be read, and it must have stayed empty.
  service.releaseAll(kGoodsHot);
  settle();
  EXPECT_TRUE(page->tagView()->searchTags().empty());
}

// ---- The picture search page ----

class PictureSearch : public MainSearch {
 protected:
  // The tests of this class drive pictures, not page, which stays null here. Of the inherited
  // helpers settle() and back() can be used, since they touch just the window and the navigation
  // controller, while open() would show the other page, and choose() and search() would use the
  // null pointer.
  void openPictures() {
    pictures = std::dynamic_pointer_cast<VZPrettySearchVC>(VZRoutes::prettySearch());
    show(pictures);
    settle();
  }
  std::shared_ptr<VZPrettySearchVC> pictures;
};

TEST_F(PictureSearch, HotWordsHistoryAndSearchesOfPictures) {
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kPictures, "裸色");
  // A word of another kind, which must not turn up in the picture history. The list compared after
  // the search holds only 猫眼 and 裸色.
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kStyles, "款式词");
  openPictures();
  EXPECT_EQ(pictures->searchBar()->placeholder(), "搜索美图");
  EXPECT_TRUE(pictures->searchBar()->isFirstResponder());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"热门搜索", "猫眼", "历史搜索", "裸色"}));

  kit::input::tap(pictures->tagView()->tagButtons().at(0));
  settle();
  auto results = std::dynamic_pointer_cast<VZSearchPostResultController>(nav->topViewController());
  ASSERT_TRUE(results);
  EXPECT_EQ(results->searchText(), "猫眼");
  EXPECT_EQ(results->showText(), 0);
  back();
  EXPECT_EQ(historyOf(DBManager::kPictures), (Words{"猫眼", "裸色"}));
  EXPECT_EQ(pictures->historyView()->searchTags(), (Words{"猫眼", "裸色"}));
  EXPECT_TRUE(pictures->searchBar()->isFirstResponder());
  // Unlike the main search, which empties its bar on return, this page keeps the searched word and
  // takes the keyboard again.
  EXPECT_EQ(pictures->searchBar()->text(), "猫眼");
}

TEST_F(PictureSearch, BlankTypedSearchOpensResultsUnsaved) {
  openPictures();
  // The main search ignores blank text, but this page still opens the results, with empty
  // parameters, and only leaves the word out of the history.
  pictures->searchBar()->setText(" ");
  pictures->searchBarSearchButtonClicked(*pictures->searchBar());
  settle();
  auto results = std::dynamic_pointer_cast<VZSearchPostResultController>(nav->topViewController());
  ASSERT_TRUE(results);
  EXPECT_EQ(results->getParams(), "");
  EXPECT_TRUE(historyOf(DBManager::kPictures).empty());
}

TEST_F(PictureSearch, FailedHotWordsStillShowTheHistory) {
  // A refused answer leaves the hot words empty. The history below must not depend on them and
  // stays visible.
  service.onJson(kPictureHot, R"({"code":"0","msg":"忙"})");
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kPictures, "裸色");
  openPictures();
  EXPECT_TRUE(pictures->tagView()->searchTags().empty());
  EXPECT_FALSE(pictures->historyView()->isHidden());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"历史搜索", "裸色"}));
}

}  // namespace
