// The search input page of the result lists and the at-home shop search, against the loopback
// service: kinds, hot words, history, hand-back and cancel, and what a person sees.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/SearchBar.h"
#include "kit/controls/TextField.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Input.h"
#include "search/VZSearchTextController.h"
#include "search/VZSearchTextToHomeVC.h"
#include "search/bar/VZSearchTextDelegate.h"
#include "search/history/DBManager.h"
#include "search/history/VZSearchTagView.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZSearchRoutes.h"

namespace {

using json = nlohmann::json;
using Words = std::vector<std::string>;

// Builds a successful answer: code "1" with the words as content. The tests for failed hot words
// send code "0" instead.
std::string hotWords(const Words& words) {
  return json{{"code", "1"}, {"msg", "ok"}, {"content", words}}.dump();
}

// A result list that presents the input page and keeps what comes back.
class ResultList : public kit::ViewController, public VZSearchTextDelegate {
 public:
  // Keeps the keywords in order of arrival, blank ones included, so an empty list proves that
  // nothing was handed back.
  void textSearchWithKeyword(const std::string& keyword) override { keywords.push_back(keyword); }
  Words keywords;
};

// No stored history reads as an empty list.
Words historyOf(int64_t kind) {
  return DBManager::defaultDBManager()->getHistory(kind).value_or(Words{});
}

// Shows a result list and presents the search page over it. A test opens the page, types or taps,
// and then checks three things: the keyword handed back to the list, the stored history, and
// whether the page has closed.
class SearchInput : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    lqtest::LoopbackScreenTest::SetUp();
    list = kit::make<ResultList>();
    list->init();
    // The list has to be on screen before a page can be presented over it.
    show(list);
    kit::RunLoop::main().runPending();
  }
  // Presents the page as a result list does and waits for its hot words (when it asks).
  std::shared_ptr<VZSearchTextController> open(int32_t type, const std::string& text, const char* hotPath) {
    auto screen = VZRoutes::searchTextPage(list, text, type);
    // The page gets a navigation controller of its own and is presented without animation.
    // closed() later checks that this presentation has ended.
    nav->presentViewController(VZRoutes::navigationController(screen), false);
    lqtest::clock().advance(1);
    page = std::dynamic_pointer_cast<VZSearchTextController>(screen);
    if (hotPath) {
      // `asked` counts how often each path should have been requested so far. The second opening
      // in a test therefore waits for the second request and is not satisfied by the first.
      EXPECT_TRUE(waitFor(hotPath, ++asked[hotPath]));
      // The wait above is for the request. This extra time lets the answer come back and the words
      // be laid out before the test looks at them.
      lqtest::runUntil([&] { return false; }, 0.2);
    }
    kit::RunLoop::main().runPending();
    window->layoutIfNeeded();
    return page;
  }
  bool closed() const { return !nav->presentedViewController(); }
  // A tap on a word button, which nothing covers (the navigation bar above all).
  void tapWord(const std::shared_ptr<VZSearchTagView>& view, size_t i) {
    // at() throws when there are fewer word buttons than expected, where plain indexing would read
    // past the end.
    auto button = view->tagButtons().at(i);
    EXPECT_EQ(kit::input::tap(button), button) << button->currentTitle().value_or("");
  }

  std::shared_ptr<ResultList> list;
  std::shared_ptr<VZSearchTextController> page;
  // Kept for the whole test, since one test may open the page several times.
  std::map<std::string, size_t> asked;
};

TEST_F(SearchInput, EachKindShowsItsPlaceholderHotWordsAndHistory) {
  struct Kind {
    int32_t type;
    const char* hotPath;  // none: the kind has no hot words
    const char* placeholder;
    // nullopt means that the page shows no history, even though the test stores a text for each of
    // the kinds 0 to 6.
    std::optional<int64_t> history;
  };
  const Kind kinds[] = {
      {0, "mapi/hot_search_tags", "搜索美图", DBManager::kPictures},
      {1, "mapi/hot_search_tags_store", "搜索店铺", DBManager::kShops},
      {2, "mapi/hot_search_tags_user", "搜索用户", DBManager::kUsers},
      {4, "mapi/hot_search_tags_goods", "搜索款式", DBManager::kStyles},
      {5, nullptr, "搜索团购", DBManager::kGroupDeals},
      {3, nullptr, "", std::nullopt},
  };
  for (const auto& kind : kinds) {
    // The first hot word contains the kind's own placeholder, such as 热搜索店铺 for shops. A page that
    // asked the wrong path would show the wrong word and fail.
    if (kind.hotPath) service.onJson(kind.hotPath, hotWords({std::string("热") + kind.placeholder, "猫眼"}));
  }
  // Every kind gets a text with its own number, 旧词0 to 旧词6, so a page that reads another kind's
  // history shows the wrong number.
  for (int64_t k = 0; k <= 6; ++k) DBManager::defaultDBManager()->saveSearchHistory(k, "旧词" + std::to_string(k));

  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.type);
    open(kind.type, "上次的词", kind.hotPath);
    auto bar = page->searchBar();
    EXPECT_EQ(bar->text(), "上次的词");
    EXPECT_EQ(bar->placeholder(), kind.placeholder);
    EXPECT_TRUE(bar->isFirstResponder());
    auto hot = page->tagView();
    auto history = page->historyView();
    if (kind.hotPath) {
      EXPECT_FALSE(hot->isHidden());
      // The headline and both words have to be readable on screen, not just present in the view.
      EXPECT_TRUE(lqtest::showsReadably(*window, {"热门搜索", std::string("热") + kind.placeholder, "猫眼"}));
    } else {
      // Without hot words the history moves to the top.
      EXPECT_TRUE(hot->isHidden());
      EXPECT_EQ(hot->frame().height(), 0);
      EXPECT_EQ(history->frame().y(), 5);
    }
    if (kind.history) {
      EXPECT_FALSE(history->isHidden());
      EXPECT_EQ(history->searchTags(), Words{"旧词" + std::to_string(*kind.history)});
      EXPECT_TRUE(lqtest::showsReadably(*window, {"历史搜索", "旧词" + std::to_string(*kind.history), "清空历史记录"}));
    } else {
      EXPECT_TRUE(history->isHidden());
    }
    // Cancelling closes the page, which the next turn of the loop needs before it presents another
    // one.
    kit::input::tap(bar->cancelButton());
    EXPECT_TRUE(closed());
  }
  EXPECT_TRUE(list->keywords.empty());  // cancel hands nothing back
}

// The first opening types a real keyword, the second one only blanks. Both hand the text back and
// close the page, but the blanks must leave the history alone.
TEST_F(SearchInput, TypedKeywordIsSavedFirstAndABlankOneHandedBackUnsaved) {
  service.onJson("mapi/hot_search_tags_store", hotWords({"美甲店"}));
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kShops, "旧店");
  open(1, "", "mapi/hot_search_tags_store");
  kit::input::type("新店");
  kit::input::pressReturn();
  EXPECT_EQ(list->keywords, Words{"新店"});
  EXPECT_EQ(historyOf(DBManager::kShops), (Words{"新店", "旧店"}));
  EXPECT_TRUE(closed());

  open(1, "", "mapi/hot_search_tags_store");
  kit::input::type("  ");
  kit::input::pressReturn();
  // The two blanks come back exactly as typed, without trimming.
  EXPECT_EQ(list->keywords, (Words{"新店", "  "}));
  EXPECT_EQ(historyOf(DBManager::kShops), (Words{"新店", "旧店"}));
  EXPECT_TRUE(closed());
  EXPECT_TRUE(historyOf(DBManager::kPictures).empty());  // nothing in another kind
}

TEST_F(SearchInput, HotWordIsSavedHistoryWordIsNot) {
  service.onJson("mapi/hot_search_tags_goods", hotWords({"法式", "渐变"}));
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kStyles, "猫眼");
  // Saved last, so it stands in front: the history begins as 裸色, 猫眼.
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kStyles, "裸色");
  open(4, "", "mapi/hot_search_tags_goods");
  // Index 1 is the second hot word, 渐变. It is saved, which puts it in front of the two older
  // texts.
  tapWord(page->tagView(), 1);
  EXPECT_EQ(historyOf(DBManager::kStyles), (Words{"渐变", "裸色", "猫眼"}));
  EXPECT_TRUE(closed());

  open(4, "", "mapi/hot_search_tags_goods");
  // Index 2 is 猫眼, the oldest of the three. Picking it hands it back but does not move it to the
  // front, so the stored order stays as it was.
  tapWord(page->historyView(), 2);
  EXPECT_EQ(historyOf(DBManager::kStyles), (Words{"渐变", "裸色", "猫眼"}));
  EXPECT_EQ(list->keywords, (Words{"渐变", "猫眼"}));
  EXPECT_TRUE(closed());
}

// A refused answer must leave the page laid out like one of a kind without hot words: the word
// view hidden, the history at 5 from the top and still usable.
TEST_F(SearchInput, FailedHotWordsLeaveTheHistoryOnTop) {
  service.onJson("mapi/hot_search_tags_user", R"({"code":"0","msg":"忙"})");
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kUsers, "小鹿");
  open(2, "", "mapi/hot_search_tags_user");
  EXPECT_TRUE(page->tagView()->isHidden());
  EXPECT_EQ(page->historyView()->frame().y(), 5);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"历史搜索", "小鹿"}));
  tapWord(page->historyView(), 0);
  EXPECT_EQ(list->keywords, Words{"小鹿"});
}

TEST_F(SearchInput, ClearingTheHistoryHidesItAndTheHotWordsLine) {
  service.onJson("mapi/hot_search_tags", hotWords({"法式"}));
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kPictures, "猫眼");
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kShops, "甲漆坊");
  open(0, "", "mapi/hot_search_tags");
  // The line has to be visible before the clearing. Otherwise finding it hidden afterwards would
  // prove nothing.
  ASSERT_FALSE(page->tagView()->bottomLine()->isHidden());
  // The button asks first, so nothing is deleted until the alert is answered.
  kit::input::tap(page->historyView()->clearButton());
  kit::Alert::top()->clickButtonAtIndex(1);  // "确定"
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(page->historyView()->isHidden());
  EXPECT_TRUE(page->tagView()->bottomLine()->isHidden());
  EXPECT_TRUE(historyOf(DBManager::kPictures).empty());
  EXPECT_EQ(historyOf(DBManager::kShops), Words{"甲漆坊"});  // only the page's kind
}

// ---- The at-home shop search ----

class HomeShopSearch : public SearchInput {
 protected:
  // This page hands its keyword to a callback, not to the result list, so the words are collected
  // in `handed`. The callback captures the fixture, which outlives the pages it opens.
  std::shared_ptr<VZSearchTextToHomeVC> openHome(const std::string& text) {
    auto screen = VZRoutes::storeToHomeSearch(text, [this](const std::string& k) { handed.push_back(k); });
    nav->presentViewController(VZRoutes::navigationController(screen), false);
    lqtest::clock().advance(1);
    // The counter runs under a short key of its own. It has to grow with each opening, so that
    // every call waits for a new request.
    EXPECT_TRUE(waitFor("mapi/hot_search_tags_store_tohome", ++asked["home"]));
    lqtest::runUntil([&] { return false; }, 0.2);
    kit::RunLoop::main().runPending();
    window->layoutIfNeeded();
    return std::dynamic_pointer_cast<VZSearchTextToHomeVC>(screen);
  }
  Words handed;
};

TEST_F(HomeShopSearch, HotWordsShopHistoryHandBackAndCancel) {
  service.onJson("mapi/hot_search_tags_store_tohome", hotWords({"上门美甲", "美睫"}));
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kShops, "甲漆坊");
  auto home = openHome("上次");
  EXPECT_EQ(home->searchBar()->text(), "上次");
  EXPECT_EQ(home->searchBar()->placeholder(), "搜索店铺");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"热门搜索", "上门美甲", "美睫", "历史搜索", "甲漆坊", "清空历史记录"}));
  // With hot words shown, the history begins exactly where their view ends.
  EXPECT_EQ(home->historyTagView()->frame().y(), home->hotTagView()->frame().maxY());
  // A picked word goes back as it is.
  tapWord(home->hotTagView(), 0);
  EXPECT_EQ(handed, Words{"上门美甲"});
  // The picked hot word is not saved here, unlike on the result lists' page, where it goes to the
  // front of the history.
  EXPECT_EQ(historyOf(DBManager::kShops), Words{"甲漆坊"});
  EXPECT_TRUE(closed());

  // A typed word is saved in the shop history first; a blank one is not.
  home = openHome("");
  kit::input::type("美甲");
  kit::input::pressReturn();
  home = openHome("");
  kit::input::pressReturn();
  // Pressing return on the empty field still hands back an empty text and counts as the third
  // hand-back, but it is missing from the history below.
  EXPECT_EQ(handed, (Words{"上门美甲", "美甲", ""}));
  EXPECT_EQ(historyOf(DBManager::kShops), (Words{"美甲", "甲漆坊"}));

  // Cancel closes and hands nothing back.
  home = openHome("");
  kit::input::tap(home->searchBar()->cancelButton());
  EXPECT_TRUE(closed());
  // Still the three from before: the tapped word, the typed one and the empty one.
  EXPECT_EQ(handed.size(), 3u);
}

// Covers the two halves of the page in turn: first a history without hot words, then hot words
// without a history.
TEST_F(HomeShopSearch, FailedHotWordsAndNoHistory) {
  service.onJson("mapi/hot_search_tags_store_tohome", R"({"code":"0","msg":"忙"})");
  DBManager::defaultDBManager()->saveSearchHistory(DBManager::kShops, "甲漆坊");
  auto home = openHome("");
  EXPECT_TRUE(home->hotTagView()->isHidden());
  // The history moves up to the very top, 0 here, where the result lists' page leaves 5.
  EXPECT_EQ(home->historyTagView()->frame().y(), 0);
  EXPECT_FALSE(home->historyTagView()->isHidden());
  kit::input::tap(home->searchBar()->cancelButton());

  service.onJson("mapi/hot_search_tags_store_tohome", hotWords({"上门美甲"}));
  // The stored text has to go before the page is opened again, since the first half of the test
  // needed it.
  DBManager::defaultDBManager()->deleteAllHistory(DBManager::kShops);
  home = openHome("");
  EXPECT_TRUE(home->historyTagView()->isHidden());
  // With no history below there is nothing for the line to divide, so it is hidden even though the
  // hot words arrived.
  EXPECT_TRUE(home->hotTagView()->bottomLine()->isHidden());
}

}  // namespace
