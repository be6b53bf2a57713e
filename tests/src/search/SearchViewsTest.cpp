// The word view's flow and clearing, the search header's layout and tap, and the facet tag row.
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
#include "service/records/VZFlagItem.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "support/ServiceFixture.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"
#include "ui/search/VZBaseSearchHeaderView.h"
#include "ui/search/VZSearchTagCell.h"
#include "ui/search/searchCellDelegate.h"

namespace {

using Words = std::vector<std::string>;

std::shared_ptr<VZSearchTagView> wordView(int32_t type, const Words& words) {
  auto view = kit::make<VZSearchTagView>();
  view->initWithFrame({0, 5, 375, 100});
  view->setSearchType(type);
  view->setSearchTags(words);
  return view;
}

std::vector<kit::Point> originsOf(const VZSearchTagView& view) {
  std::vector<kit::Point> out;
  for (const auto& b : view.tagButtons()) out.push_back(b->frame().origin);
  return out;
}

TEST(SearchWordView, FlowAt375Points) {
  lqtest::FixedTextMeasuring fixed;  // a CJK character is 13 points wide at font 13
  std::string longWord;
  for (int i = 0; i < 30; ++i) longWord += "长";
  struct Row {
    const char* name;
    int32_t type;
    Words words;
    std::vector<kit::Point> origins;
    double lineY, height;
  };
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
    if (row.type == 100) {
      ASSERT_TRUE(view->clearButton());
      EXPECT_DOUBLE_EQ(view->clearButton()->frame().origin.y, row.lineY + 6);
      EXPECT_EQ(view->titleLabel()->text(), "历史搜索");
    } else {
      EXPECT_FALSE(view->clearButton());
      EXPECT_EQ(view->titleLabel()->text(), "热门搜索");
    }
  }
  auto longFirst = wordView(4, {longWord});
  EXPECT_DOUBLE_EQ(longFirst->tagButtons()[0]->frame().size.width, 30 * 13 + 38) << "measured + 38";

  // An empty list removes the buttons and keeps the height.
  auto view = wordView(4, {"a", "b", "c", "d"});
  view->setSearchTags(Words{});
  EXPECT_TRUE(view->tagButtons().empty());
  for (const auto& sub : view->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<kit::Button>(sub)) << "none left";
  EXPECT_DOUBLE_EQ(view->frame().size.height, 126.75);
}

TEST(SearchWordView, TapHandsTheButtonAndAnEmptyBlockKeepsThePrevious) {
  auto view = wordView(4, {"猫眼", "渐变"});
  std::vector<std::string> tapped;
  view->setHandle([&](kit::Button& b) { tapped.push_back(b.titleForState(kit::ControlStateNormal).value_or("")); });
  view->setHandle(nullptr);
  view->tagButtons()[1]->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(tapped, Words{"渐变"});
}

class SearchWordViewClearing : public lqtest::WindowTest {};

TEST_F(SearchWordViewClearing, ClearAsksAndPostsOnceAfterConfirming) {
  auto store = DBManager::defaultDBManager();
  store->saveHistoryArray(DBManager::kStyles, {"款"});
  store->saveHistoryArray(DBManager::kShops, {"店"});
  auto view = wordView(100, {"款"});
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
  alert->clickButtonAtIndex(0);
  EXPECT_EQ(cleared.count, 0);
  EXPECT_FALSE(view->isHidden());
  EXPECT_TRUE(store->getHistory(DBManager::kStyles));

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
  ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-search-words.png") ||
              kit::Renderer::render(*window, 2));
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"热门搜索", "单色", "手绘猫眼款式", "历史搜索", "樱花粉", "婚礼美甲", "清空历史记录"}));
  window->setHidden(true);
}

class HeaderDelegate : public VZBaseSearchHeaderViewDelegate {
 public:
  int taps = 0;
  void searchHeaderTap() override { ++taps; }
};

class SearchHeader : public lqtest::WindowTest {};

TEST_F(SearchHeader, LayoutAtCreationAndAfterAChangeAndTheTap) {
  lqtest::FixedTextMeasuring fixed(10.0 / 13);  // an ASCII character is 10 points wide at font 13
  auto header = kit::make<VZBaseSearchHeaderView>();
  header->initWithFrame({20, 100, 252, 28}, "abcdefghij");
  EXPECT_EQ(header->backView()->frame(), (kit::Rect{0, 0, 252, 30}));
  EXPECT_NEAR(header->searchIconView()->frame().origin.x, 54.5, 1e-9);
  EXPECT_DOUBLE_EQ(header->searchIconView()->frame().origin.y, 8.5);
  EXPECT_NEAR(header->tipLabel()->frame().origin.x, 84.5, 1e-9);
  EXPECT_DOUBLE_EQ(header->tipLabel()->frame().origin.y, 7.5);

  header->tipLabel()->setText("abcdefghij");
  EXPECT_NEAR(header->searchIconView()->frame().origin.x, (252 - 100 - 18) / 2.0, 1e-9) << "the second layout";
  header->tipLabel()->setText(std::string(40, 'x'));
  EXPECT_NEAR(header->tipLabel()->frame().size.width, 252 - 18, 1e-9);
  EXPECT_NEAR(header->searchIconView()->frame().origin.x, 0, 1e-9);

  window->addSubview(header);
  kit::input::tap(header);  // no delegate: nothing happens
  auto delegate = std::make_shared<HeaderDelegate>();
  header->setDelegate(delegate);
  kit::input::tap(header);
  EXPECT_EQ(delegate->taps, 1);
}

class CellDelegate : public searchCellDelegate {
 public:
  std::vector<std::pair<long, int64_t>> taps;  // button tag, row
  void searchTabSelected(kit::Button& button, int64_t row) override { taps.emplace_back(button.tag(), row); }
};

std::shared_ptr<VZFlagItem> facet(const char* name, const char* id, int tags) {
  auto sub = kit::make<VZFlagItem>();
  for (int i = 0; i < tags; ++i) {
    auto tag = kit::make<VZfacetItem>();
    tag->tag_name = "t" + std::to_string(i);
    sub->tags.push_back(tag);
  }
  auto f = kit::make<VZFlagItem>();
  f->facet_name = name;
  if (id) f->facet_id = id;
  f->childFacets.push_back(sub);
  return f;
}

TEST(FacetTagRow, GridColoursAndIcons) {
  auto cell = kit::make<VZSearchTagCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "cell");
  EXPECT_TRUE(cell->singleChoice());
  cell->fillTagsWithObject(facet("颜色", "1", 7), 0);
  const double w = (375 - 50) / 3.0;
  std::vector<kit::Rect> frames;
  for (const auto& b : cell->tagButtons()) frames.push_back(b->frame());
  const std::vector<kit::Rect> expected = {{15, 30, w, 28}, {25 + w, 30, w, 28}, {35 + 2 * w, 30, w, 28},
                                           {15, 65, w, 28}, {25 + w, 65, w, 28}, {35 + 2 * w, 65, w, 28},
                                           {15, 100, w, 28}};
  ASSERT_EQ(frames.size(), expected.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_NEAR(frames[i].origin.x, expected[i].origin.x, 1e-9) << i;
    EXPECT_NEAR(frames[i].origin.y, expected[i].origin.y, 1e-9) << i;
    EXPECT_NEAR(frames[i].size.width, expected[i].size.width, 1e-9) << i;
  }
  EXPECT_EQ(cell->tagButtons()[6]->tag(), 306);
  EXPECT_EQ(cell->titleLabel()->textColor(), colorWithHex(0xFF7EC0));
  EXPECT_TRUE(cell->headimageView()->image());
  EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().origin.x, 36);
  EXPECT_DOUBLE_EQ(cell->lineView()->frame().origin.x, cell->titleLabel()->frame().maxX() + 8);

  struct Row {
    const char* name;
    const char* id;
    bool icon;
    double x;
    uint32_t colour;  // unchanged from the row before for other names
  };
  const Row rows[] = {{"款式", "2", true, 36, 0xF879ED},
                      {"场景", "3", true, 36, 0x61DEF4},
                      {"工艺", "4", true, 36, 0xA6D850},
                      {"其他", "5", false, 36, 0xA6D850},
                      {"颜色", "", false, 15, 0xFF7EC0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cell->fillTagsWithObject(facet(row.name, row.id, 6), 1);
    EXPECT_EQ(cell->tagButtons().size(), 6u);
    EXPECT_EQ(static_cast<bool>(cell->headimageView()->image()), row.icon);
    EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().origin.x, row.x);
    EXPECT_EQ(cell->titleLabel()->textColor(), colorWithHex(row.colour));
  }
  cell->fillTagsWithObject(facet("颜色", "1", 0), 2);
  EXPECT_TRUE(cell->tagButtons().empty());
}

TEST(FacetTagRow, SingleAndMultipleChoiceReportTheRowOfTheLastFill) {
  auto delegate = std::make_shared<CellDelegate>();
  auto cell = kit::make<VZSearchTagCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "cell");
  cell->setDelegate(delegate);
  auto f = facet("颜色", "1", 4);
  cell->fillTagsWithObject(f, 3);
  cell->fillTagsWithObject(f, 5);
  auto& buttons = cell->tagButtons();
  auto click = [&](size_t i) { buttons[i]->sendActionsForControlEvents(kit::ControlEventTouchUpInside); };

  click(1);
  click(2);
  click(2);
  EXPECT_FALSE(buttons[1]->isSelected());
  EXPECT_TRUE(buttons[2]->isSelected()) << "the chosen button stays chosen";
  EXPECT_FALSE(f->shownTags()[2]->selected) << "single choice leaves the tags";
  EXPECT_EQ(delegate->taps, (std::vector<std::pair<long, int64_t>>{{301, 5}, {302, 5}, {302, 5}}));

  cell->setSingleChoice(false);
  delegate->taps.clear();
  click(0);
  EXPECT_TRUE(buttons[0]->isSelected());
  EXPECT_TRUE(buttons[2]->isSelected());
  EXPECT_TRUE(f->shownTags()[0]->selected);
  click(0);
  EXPECT_FALSE(buttons[0]->isSelected());
  EXPECT_FALSE(f->shownTags()[0]->selected);
  EXPECT_EQ(delegate->taps.size(), 2u);
}

}  // namespace
