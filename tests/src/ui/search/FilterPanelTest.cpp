// The tag filter panel on a small catalogue: choosing tags and activities, the service modes,
// reset and preselection, and the panel's geometry.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableView.h"
#include "kit/stores/FileSystem.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "service/records/VZFlagItem.h"
#include "service/records/VZGoodsPromotionItem.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/search/SubscribeModeView.h"
#include "ui/search/VZFilterView.h"
#include "ui/search/VZfilterTagCell.h"

namespace {

// The flag is what a chosen activity reports and the name is what its tag shows: "is_new" is
// reported for 新品.
std::shared_ptr<VZGoodsPromotionItem> promotion(const std::string& flag, const std::string& name) {
  auto item = kit::make<VZGoodsPromotionItem>();
  item->flg_name = flag;
  item->show_name = name;
  return item;
}

// Holds one panel and a log for each of its callbacks. makePanel has to run before the helpers
// that follow it, since they all go through the panel pointer, which is null until then.
class FilterPanel : public lqtest::WindowTest {
 protected:
  // The catalogue is put in place before each test, after the base class is set up, so a test may
  // delete or spoil the file without affecting the next one.
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    useCatalogue();
  }
  static void useCatalogue() {
    ASSERT_TRUE(kit::fs::copy(lqtest::fixturePath("search/catalogue.json"), VZFlagItem::catalogueFilePath(), true));
  }
  // The catalogue file must be in its wanted state before this call, because the panel's
  // categories come from it. The callbacks write into the fixture's logs; confirmed takes the
  // stored mode at the moment of confirming.
  std::shared_ptr<VZFilterView> makePanel(bool modes, VZFilterView::Promotions promotions = {}) {
    panel = kit::make<VZFilterView>();
    panel->initWithFrame({0, 100, 375, 325}, modes, std::move(promotions),
                         [this](VZFilterView& p) { confirmed.push_back(p.subscribeMode()); });
    // Each entry is the whole selection after a change, not the change itself: two chosen tags
    // give "粉色,紫色," and an emptied selection gives "".
    panel->setSelectionObserver([this](const VZFilterView::Selection& now) {
      std::string names;
      for (const auto& tag : now) names += tag->tag_name.value_or("?") + ",";
      announced.push_back(names);
    });
    // An empty optional is logged when the chosen activity is cleared.
    panel->setSelectActivityBlock([this](const std::optional<std::string>& id) { activities.push_back(id); });
    window->addSubview(panel);
    window->layoutIfNeeded();
    return panel;
  }
  // The first layout lets the table build its current cell, the second places the buttons inside
  // it. Tests call this again after a change instead of keeping an old cell.
  std::shared_ptr<VZfilterTagCell> grid() {
    window->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<VZfilterTagCell>(panel->tagTableView()->cellForRowAtIndexPath({0, 0}));
    window->layoutIfNeeded();
    return cell;
  }
  // Categories count from 0 in the left column. Activities, when given, come after the four of the
  // catalogue, at index 4.
  void showCategory(int64_t i) { kit::input::tap(panel->leftView()->viewWithTag(VZFilterView::kCategoryTag + i)); }
  // at() throws for an index past the last tag, so a wrong index fails the test instead of reading
  // outside the list.
  void tapTag(size_t k) { kit::input::tap(grid()->tagButtons().at(k)); }
  std::vector<std::string> chosenNames() const {
    std::vector<std::string> names;
    for (const auto& tag : panel->selectArray()) names.push_back(tag->tag_name.value_or(""));
    return names;
  }

  std::shared_ptr<VZFilterView> panel;
  std::vector<std::string> announced;
  std::vector<int64_t> confirmed;
  std::vector<std::optional<std::string>> activities;
};

TEST_F(FilterPanel, TwoTagsPerCategoryTheThirdRefusedWithAToast) {
  makePanel(false);
  ASSERT_EQ(panel->flags().size(), 4u);
  tapTag(0);
  tapTag(1);
  tapTag(2);
  EXPECT_EQ(chosenNames(), (std::vector<std::string>{"粉色", "紫色"}));
  EXPECT_FALSE(grid()->tagButtons()[2]->isSelected());
  // The toast over the window.
  auto toast = std::dynamic_pointer_cast<kit::Label>(window->subviews().back()->subviews().at(0));
  // The toast was added last, so it is the window's topmost subview, and its text is its first
  // child. The cast gives null if something else lies there.
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->text(), "同一分类的标签最多选择两个");
  // Taken away by hand, so that it does not lie over the panel for the taps that follow.
  toast->superview()->removeFromSuperview();
  tapTag(0);  // a chosen tag always clears and frees a place
  tapTag(2);
  EXPECT_EQ(chosenNames(), (std::vector<std::string>{"紫色", "裸色"}));
  // Another category has its own two places.
  showCategory(1);
  tapTag(7);
  EXPECT_EQ(chosenNames(), (std::vector<std::string>{"紫色", "裸色", "星空"}));
  // Six tag taps give five entries, as the refused one is silent. The order is that of choosing:
  // once 粉色 is cleared, 裸色 goes behind 紫色.
  EXPECT_EQ(announced, (std::vector<std::string>{"粉色,", "粉色,紫色,", "紫色,", "紫色,裸色,", "紫色,裸色,星空,"}));
}

TEST_F(FilterPanel, ActivitiesAreOneChoiceReportedByIdAndNeverInTheSelection) {
  makePanel(false, {promotion("is_new", "新品"), promotion("is_hot", "热卖")});
  // Both activities together make up one extra category, so four become five.
  ASSERT_EQ(panel->flags().size(), 5u);
  EXPECT_EQ(panel->leftView()->frame().height(), 325);
  showCategory(4);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"按活动", "新品", "热卖"}));
  tapTag(0);
  tapTag(1);
  EXPECT_FALSE(grid()->tagButtons()[0]->isSelected());
  EXPECT_TRUE(grid()->tagButtons()[1]->isSelected());
  // A second tap on the chosen activity clears it, which is the empty value at the end of the log
  // below.
  tapTag(1);
  EXPECT_EQ(activities, (std::vector<std::optional<std::string>>{"is_new", "is_hot", std::nullopt}));
  EXPECT_TRUE(panel->selectArray().empty());
  EXPECT_TRUE(announced.empty());
}

TEST_F(FilterPanel, ConfirmStoresTheSwitchesAndResetAnnouncesOnce) {
  makePanel(true, {promotion("is_new", "新品")});
  EXPECT_EQ(panel->subscribeMode(), 0);  // before any confirm, although both switches show on
  // This one reads the switches as they stand, while subscribeMode() above keeps the value of the
  // last confirm or reset.
  EXPECT_EQ(panel->getSubscribeMode(), 3);
  kit::input::tap(panel->sureBtn());
  kit::input::tap(panel->modeToStoreView());
  kit::input::tap(panel->sureBtn());
  kit::input::tap(panel->modeToHomeView());
  kit::input::tap(panel->sureBtn());
  // The store switch counts 1 and the home switch 2: both on give 3, store off leaves 2, both off
  // give 0.
  EXPECT_EQ(confirmed, (std::vector<int64_t>{3, 2, 0}));

  showCategory(1);
  tapTag(0);
  showCategory(4);
  tapTag(0);
  // Drops the entry made by choosing a tag, so what remains is the reset's own.
  announced.clear();
  int resets = 0;
  panel->setResethandle([&](kit::Button& b) {
    ++resets;
    EXPECT_EQ(&b, panel->reSetBtn().get());
  });
  kit::input::tap(panel->reSetBtn());
  EXPECT_EQ(resets, 1);
  // One empty announcement, although both a tag and an activity were cleared.
  EXPECT_EQ(announced, std::vector<std::string>{""});
  // The last confirm stored 0, so the reset itself puts 3 back without another confirm.
  EXPECT_EQ(panel->subscribeMode(), 3);
  EXPECT_TRUE(panel->modeToStoreView()->selected() && panel->modeToHomeView()->selected());
  EXPECT_EQ(panel->currentIndex(), 4);
  EXPECT_FALSE(grid()->tagButtons()[0]->isSelected());
  // The reset was made with category 4 on show; this looks at a category that was out of sight
  // then.
  showCategory(1);
  EXPECT_FALSE(grid()->tagButtons()[0]->isSelected());
}

TEST_F(FilterPanel, ResetWithTheCatalogueGoneLeavesNoTagShownChosen) {
  makePanel(false);
  tapTag(3);
  // Removed before the reset, so no fresh tags can be read from the file and the marks have to be
  // cleared on the tags already held.
  ASSERT_TRUE(kit::fs::remove(VZFlagItem::catalogueFilePath()));
  panel->resetFilterCondition();
  EXPECT_TRUE(panel->selectArray().empty());
  EXPECT_FALSE(grid()->tagButtons()[3]->isSelected());
  tapTag(3);  // chosen again, and held again
  EXPECT_EQ(chosenNames(), std::vector<std::string>{"红色"});
}

TEST_F(FilterPanel, PreselectionIsSilentAndFillsTheCategoryPlaces) {
  makePanel(false);
  // Three names end up chosen in a single category, so preselection is not held to the limit of
  // two that taps obey.
  panel->setSelectTag({"法式", "渐变", "波点", "日常"});
  showCategory(1);
  auto cell = grid();
  EXPECT_TRUE(cell->tagButtons()[0]->isSelected() && cell->tagButtons()[1]->isSelected() &&
              cell->tagButtons()[2]->isSelected());
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(chosenNames(), (std::vector<std::string>{"法式", "渐变", "波点"}));
  tapTag(3);  // three already chosen: refused
  EXPECT_FALSE(grid()->tagButtons()[3]->isSelected());
  tapTag(0);
  tapTag(3);  // still two chosen
  tapTag(1);
  tapTag(3);
  // Tag 3 is refused at three chosen and again at two. The second removal leaves 波点 alone, and
  // then 条纹 gets in. Neither refusal adds an entry.
  EXPECT_EQ(announced, (std::vector<std::string>{"渐变,波点,", "波点,", "波点,条纹,"}));
}

TEST_F(FilterPanel, MissingOrInvalidCatalogue) {
  ASSERT_TRUE(kit::fs::remove(VZFlagItem::catalogueFilePath()));
  makePanel(true, {promotion("is_new", "新品")});
  EXPECT_TRUE(panel->flags().empty());  // not even the activities
  EXPECT_EQ(panel->leftView()->frame().height(), 325);
  EXPECT_EQ(panel->tagRowHeight(), 0);
  kit::input::tap(panel->sureBtn());
  // Confirming works without any categories, and both switches on still give 3.
  EXPECT_EQ(confirmed, std::vector<int64_t>{3});
  // Leaves the window free for the second panel, which also takes over the fixture's pointer.
  panel->removeFromSuperview();

  // A catalogue that cannot be read counts as none (it is fetched again): the same panel.
  ASSERT_TRUE(kit::fs::writeFileAtomic(VZFlagItem::catalogueFilePath(), "{\"content\": [1, "));
  makePanel(false, {promotion("is_new", "新品")});
  EXPECT_TRUE(panel->flags().empty());
  EXPECT_EQ(panel->tagRowHeight(), 0);
}

TEST_F(FilterPanel, GeometryOfTheColumnTheGridAndTheButtons) {
  makePanel(true);
  EXPECT_EQ(panel->leftView()->frame(), (kit::Rect{0, 0, 100, 260}));
  EXPECT_EQ(panel->modeToStoreView()->frame(), (kit::Rect{0, 272, 375, 44}));
  // The switches start 12 below the 260 high column and take two rows of 44, then 33 points of
  // space follow, so the button's top is at 393.
  EXPECT_EQ(panel->reSetBtn()->frame(), (kit::Rect{35, 272 + 88 + 33, 128.5, 35}));
  // The two buttons keep 24 points each side of the middle: the left one ends at 35 + 128.5 =
  // 163.5, the right one starts at 211.5.
  EXPECT_EQ(panel->sureBtn()->frame().x(), 375 / 2.0 + 24);
  // Comes to 432.5, so the panel sets its own height and does not keep the 325 it was created
  // with.
  EXPECT_EQ(panel->frame().height(), 272 + 88 + 33 + 35 + 4.5);
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"按颜色", "按款式", "按主题", "按工艺", "可预约到店", "可预约上门", "重置", "确定"}));

  struct Case {
    int64_t category;
    double height;
  };
  // Each height is 36 for a row of two tags plus 20: four rows give 164, two give 92, one gives
  // 56.
  for (const Case c : {Case{0, 164}, Case{1, 164}, Case{2, 92}, Case{3, 56}}) {
    showCategory(c.category);
    EXPECT_EQ(panel->tagRowHeight(), c.height) << c.category;
  }
  // Seven tags: the last alone in the left column of the fourth row.
  showCategory(0);
  auto last = grid()->tagButtons().at(6)->frame();
  const double column = (375 - 100) / 2.0;
  // A column is 137.5 wide, so a 90 wide button is centred at x 23.75; three full rows above put
  // it at y 118.
  EXPECT_EQ(last, (kit::Rect{(column - 90) / 2, 36 * 3 + 10, 90, 30}));
  EXPECT_EQ(grid()->tagButtons().at(5)->frame().x(), column + (column - 90) / 2);
}

}  // namespace
