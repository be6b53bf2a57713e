// The word view's flow and clearing.
#include <gtest/gtest.h>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Renderer.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "search/VZSearchService.h"
#include "search/history/DBManager.h"
#include "search/history/VZSearchTagView.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "support/ServiceFixture.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"

namespace {

using Words = std::vector<std::string>;

// The starting height of 100 matches none of the heights expected below, so a height check passes
// only when the view has resized itself for its words.
std::shared_ptr<VZSearchTagView> wordView(int32_t type, const Words& words) {
  auto view = kit::make<VZSearchTagView>();
  view->initWithFrame({0, 5, 375, 100});
  view->setSearchType(type);
  view->setSearchTags(words);
  return view;
}

// Keeps the order of tagButtons, so one comparison with an expected list checks the number of
// buttons and their order as well as their places.
std::vector<kit::Point> originsOf(const VZSearchTagView& view) {
  std::vector<kit::Point> out;
  for (const auto& b : view.tagButtons()) out.push_back(b->frame().origin);
  return out;
}

TEST(SearchWordView, FlowAt375Points) {
  lqtest::FixedTextMeasuring fixed;  // a CJK character is 13 points wide at font 13
  std::string longWord;
  // Thirty characters at 13 points measure 390, more than the 375 points of the view, so this word
  // cannot fit on any row.
  for (int i = 0; i < 30; ++i) longWord += "长";
  struct Row {
    const char* name;
    int32_t type;
    Words words;
    std::vector<kit::Point> origins;
    double lineY, height;
  };
  // With 38 points added to the text, 法式美甲 takes 4 * 13 + 38 = 90 and the next word starts 99
  // further on, a gap of 9. A single 甲 would need only 51, yet its neighbour also starts at 15 +
  // 99 = 114, so short words take the same room. A fourth word at 312 would end at 402, past 375,
  // and wraps to y 39 + 29 + 9 = 77. The line lies 18.75 under the last row: 77 + 29 + 18.75 =
  // 124.75.
  const Row rows[] = {
      {"four short words wrap the fourth",
       4,
       {"猫眼", "渐变", "法式美甲", "裸色"},
       {{15, 39}, {114, 39}, {213, 39}, {15, 77}},
       124.75,
       126.75},
      {"a long first word stays on row one", 4, {longWord, "短"}, {{15, 39}, {15, 77}}, 124.75, 126.75},
      {"one row of hot words", 1, {"甲"}, {{15, 39}}, 86.75, 88.75},
      {"one row of history", 100, {"甲", "乙"}, {{15, 39}, {114, 39}}, 86.75, 86.75 + 6 + 40 + 16},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto view = wordView(row.type, row.words);
    EXPECT_EQ(originsOf(*view), row.origins);
    EXPECT_DOUBLE_EQ(view->bottomLine()->frame().origin.y, row.lineY);
    EXPECT_DOUBLE_EQ(view->bottomLine()->frame().size.height, 0.5);
    EXPECT_DOUBLE_EQ(view->frame().size.height, row.height);
    EXPECT_DOUBLE_EQ(view->tagButtons()[0]->frame().size.height, 29);
    // The clear button belongs to type 100 alone, which is why that row is taller: 6 points from
    // the line to the button and 56 more below, where hot words end 2 points after the line's top.
    if (row.type == 100) {
      ASSERT_TRUE(view->clearButton());
      EXPECT_DOUBLE_EQ(view->clearButton()->frame().origin.y, row.lineY + 6);
      EXPECT_EQ(view->titleLabel()->text(), "历史搜索");
    } else {
      EXPECT_FALSE(view->clearButton());
      EXPECT_EQ(view->titleLabel()->text(), "热门搜索");
    }
  }
  // The expected width is 428, so a button wider than the view is not cut down to the 375 points.
  auto longFirst = wordView(4, {longWord});
  EXPECT_DOUBLE_EQ(longFirst->tagButtons()[0]->frame().size.width, 30 * 13 + 38) << "measured + 38";

  // An empty list removes the buttons and keeps the height.
  auto view = wordView(4, {"a", "b", "c", "d"});
  view->setSearchTags(Words{});
  // The list and the view tree are checked separately, because emptying tagButtons alone would
  // leave the old buttons on screen. Type 4 has no clear button, so the tree must hold no button
  // at all.
  EXPECT_TRUE(view->tagButtons().empty());
  for (const auto& sub : view->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<kit::Button>(sub)) << "none left";
  EXPECT_DOUBLE_EQ(view->frame().size.height, 126.75);
}

TEST(SearchWordView, TapHandsTheButtonAndAnEmptyBlockKeepsThePrevious) {
  auto view = wordView(4, {"猫眼", "渐变"});
  std::vector<std::string> tapped;
  view->setHandle([&](kit::Button& b) { tapped.push_back(b.titleForState(kit::ControlStateNormal).value_or("")); });
  // Setting null must leave the recording block in place; if it replaced the block, the tap below
  // would add nothing to tapped.
  view->setHandle(nullptr);
  // The event is sent straight to the button, so the view needs no window here.
  view->tagButtons()[1]->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(tapped, Words{"渐变"});
}

class SearchWordViewClearing : public lqtest::WindowTest {};

TEST_F(SearchWordViewClearing, ClearAsksAndPostsOnceAfterConfirming) {
  auto store = DBManager::defaultDBManager();
  // Two kinds are stored so that the end of the test can tell clearing one kind from clearing the
  // whole store.
  store->saveHistoryArray(DBManager::kStyles, {"款"});
  store->saveHistoryArray(DBManager::kShops, {"店"});
  auto view = wordView(100, {"款"});
  // Type 100 makes the view a history list, while the kind says which stored history its clear
  // button erases.
  view->setHistoryKind(DBManager::kStyles);
  window->addSubview(view);
  lqtest::NotificationCounter cleared("ClearSearchHistory");

  kit::input::tap(view->clearButton());
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "确定要删除历史记录吗？");
  EXPECT_EQ(alert->transitionStyle(), kit::Alert::kTransitionBounce);
  ASSERT_EQ(alert->numberOfButtons(), 2);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
  // Index 0 cancels: nothing is posted, the view stays visible and the stored words remain.
  alert->clickButtonAtIndex(0);
  EXPECT_EQ(cleared.count, 0);
  EXPECT_FALSE(view->isHidden());
  EXPECT_TRUE(store->getHistory(DBManager::kStyles));

  // Cancelling must leave the button working, so a second tap has to bring up a new alert,
  // confirmed this time with index 1.
  kit::input::tap(view->clearButton());
  kit::Alert::top()->clickButtonAtIndex(1);
  EXPECT_EQ(cleared.count, 1);
  EXPECT_TRUE(view->isHidden());
  EXPECT_FALSE(store->getHistory(DBManager::kStyles)) << "the kind its screen gave";
  EXPECT_TRUE(store->getHistory(DBManager::kShops)) << "no other kind";
}

class SearchWordViewsDrawn : public svc::ServiceTest {};

TEST_F(SearchWordViewsDrawn, HotWordsFromTheServiceAboveTheHistory) {
  service.onJson("mapi/hot_search_tags_goods",
                 R"({"code":"1","msg":"","content":["单色","法式","渐变","上门款","精致款","手绘猫眼款式"]})");
  auto search = kit::make<VZSearchService>();
  search->init();
  search->setSearchType(4);
  std::vector<std::string> words;
  bool done = false;
  // The callback writes to words and done by reference after this call, so the wait below must end
  // before either is read. No failure block is given: a failed request leaves done false and the
  // wait gives up at its limit of 10.
  search->getHotSearchResult(
      {},
      [&](const std::string&, const nlohmann::json& r) {
        words = VZSearchService::hotWordsOf(r);
        done = true;
      },
      nullptr);
  ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  DBManager::defaultDBManager()->saveHistoryArray(DBManager::kStyles, {"樱花粉", "婚礼美甲", "裸色"});

  auto window = lqtest::keyWindow();
  window->setBackgroundColor(kit::Color::whiteColor());
  auto hot = wordView(4, words);
  // wordView places the view at y 5. Only the position changes here; the height the view worked
  // out for its words is kept, since the history is placed directly under it.
  hot->setFrame({0, 69, 375, hot->frame().size.height});
  auto history = kit::make<VZSearchTagView>();
  history->initWithFrame({0, hot->frame().maxY(), 375, 100});
  history->setSearchType(100);
  history->setHistoryKind(DBManager::kStyles);
  history->setSearchTags(DBManager::defaultDBManager()->getHistory(DBManager::kStyles));
  window->addSubview(hot);
  window->addSubview(history);
  EXPECT_EQ(hot->tagButtons()[3]->frame().origin, (kit::Point{15, 77})) << "the fourth word wraps";
  window->layoutIfNeeded();
  // The second call runs only if the picture cannot be written, so the test still draws the window
  // when the path is not writable.
  ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-search-words.png") ||
              kit::Renderer::render(*window, 2));
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"热门搜索", "单色", "手绘猫眼款式", "历史搜索", "樱花粉", "婚礼美甲", "清空历史记录"}));
  window->setHidden(true);
}

}  // namespace
