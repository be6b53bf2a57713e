// The post tag picker and its panel for typed tags, opened from the publish page as a person
// does, with the catalogue from the loopback service.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "PublishScreenFixture.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "publish/VZAddFalgView.h"
#include "publish/VZPostFlagController.h"
#include "publish/VZPostNewController.h"
#include "service/records/VZFlagItem.h"
#include "support/ScreenCheck.h"
#include "support/TestWindow.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/lists/VScrollView.h"
#include "ui/search/VZSearchTagCell.h"

namespace publishtest {
namespace {

// Drives the picker through its buttons and moves the test clock by hand, so a test can stop in
// the middle of a chip's flight or let it finish.
class TagPicker : public PublishScreenTest {
 protected:
  void SetUp() override {
    PublishScreenTest::SetUp();
    // Has to be set before the picker is opened, because opening it sends the version check.
    service.onJson("mapi/check_tag_update", reply("2", standardFacets()).dump());
  }
  // The publish page, then its tag picker opened with the catalogue.
  void open() {
    openPage();
    reopen();
    picker = page->flagVC();
    ASSERT_TRUE(picker);
    // The picker exists before its catalogue does: the reply comes over the loopback connection,
    // so the three facets have to be waited for.
    ASSERT_TRUE(lqtest::runUntil([&] { return picker->flags().size() == 3; }, 10));
  }
  void reopen() {
    // The picker is the same object at each opening, so the pointer taken in open stays the right
    // one after going back and calling this again.
    page->selectFlags();
    lqtest::clock().advance(1);
  }
  // Row is the index of the facet and index the place of the tag in it: (1, 3) is 亮片. The table is
  // laid out first so that the cell exists, and the button is looked up anew on each call instead
  // of being kept.
  kit::Button& tagButton(int64_t row, size_t index) {
    picker->flagTableView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<VZSearchTagCell>(picker->flagTableView()->cellForRowAtIndexPath({0, row}));
    EXPECT_TRUE(cell) << "row " << row;
    return *cell->tagButtons().at(index);
  }
  void tap(kit::Button& b) { b.sendActionsForControlEvents(kit::ControlEventTouchUpInside); }
  // Taps the tag and lets its chip land.
  void tick(int64_t row, size_t index) {
    tap(tagButton(row, index));
    lqtest::clock().advance(0.35);
  }
  std::vector<std::string> chipTitles() const {
    std::vector<std::string> titles;
    for (const auto& chip : picker->selectedflags()) titles.push_back(chip->currentTitle().value_or(""));
    return titles;
  }
  void settleTip() { lqtest::clock().advance(2); }
  // What the publish page shows in its tags row.
  std::vector<std::string> pageTags() const {
    // The row may hold other kinds of views, so only the labels are collected, in the order of the
    // subviews.
    std::vector<std::string> texts;
    for (const auto& sub : page->flagScroll()->subviews())
      if (auto label = std::dynamic_pointer_cast<kit::Label>(sub)) texts.push_back(label->text());
    return texts;
  }
  void typeAndConfirm(const std::string& text) {
    auto panel = picker->addflagView();
    panel->inputTextView()->setText(text);
    tap(*panel->addBtn());
    lqtest::clock().advance(0.35);
  }
  void openPanel() {
    tap(*picker->manAddButton());
    lqtest::clock().advance(0.35);
  }

  std::shared_ptr<VZPostFlagController> picker;
};

TEST_F(TagPicker, TickedTagsFlyIntoTheBarInOrderAndUntickingTakesThemOut) {
  open();
  EXPECT_EQ(requestsTo("mapi/check_tag_update").at(0).field("version"), "-1");
  // Row heights follow the tag lines: six tags, two lines; three tags, one.
  EXPECT_EQ(picker->heightForRowAtIndexPath(*picker->flagTableView(), {0, 0}), 100);
  // The second line of tags adds 35: one line takes 65, two take 100. A row past the last facet
  // has height 0.
  EXPECT_EQ(picker->heightForRowAtIndexPath(*picker->flagTableView(), {0, 2}), 65);
  EXPECT_EQ(picker->heightForRowAtIndexPath(*picker->flagTableView(), {0, 7}), 0);

  // No clock step follows, so the chip is still on its way: it already counts among the chips but
  // hangs in the window, and it moves into the bar's scroll view on landing.
  tap(tagButton(0, 0));
  ASSERT_EQ(picker->chips().size(), 1u) << "counted while in flight";
  auto flying = picker->chips()[0];
  EXPECT_EQ(flying->superview().get(), ::window(*picker).get());
  tap(tagButton(0, 3));  // a tap during the flight is undone
  EXPECT_FALSE(tagButton(0, 3).isSelected());
  EXPECT_EQ(picker->chips().size(), 1u);
  lqtest::clock().advance(0.35);
  EXPECT_EQ(flying->superview().get(), picker->flagScrollView().get());
  // A chip is 12 wide for each character plus 25, so 红色 gives 2 * 12 + 25 = 49.
  EXPECT_EQ(flying->frame(), (kit::Rect{5, 9, 2 * 12 + 25, 27}));
  EXPECT_TRUE(picker->flags()[0]->shownTags()[0]->selected);

  tick(1, 0);
  tick(1, 1);
  EXPECT_EQ(chipTitles(), (std::vector<std::string>{"红色", "法式", "渐变"}));
  // A chip lands 2 behind the one before it: 5 + 49 + 2 = 56. When the bar is laid out again after
  // a removal the gap is 3, so the second chip then stands at 57.
  EXPECT_NEAR(picker->chips()[1]->frame().origin.x, 5 + 49 + 2, 1e-9);

  tap(tagButton(1, 0));  // unticking 法式
  lqtest::clock().advance(0.35);
  EXPECT_EQ(chipTitles(), (std::vector<std::string>{"红色", "渐变"}));
  // Removal takes two steps: the first 0.35 takes the chip out, the second lets the remaining ones
  // slide together. The titles are right after the first, the positions only after the second.
  lqtest::clock().advance(0.35);
  EXPECT_NEAR(picker->chips()[1]->frame().origin.x, 5 + 49 + 3, 1e-9) << "the chips close up";
  EXPECT_FALSE(picker->flags()[1]->shownTags()[0]->selected);

  // A tap on a chip unticks its tag.
  tap(*picker->chips()[0]);
  // Covers both steps of a removal, 2 * 0.35.
  lqtest::clock().advance(0.7);
  EXPECT_EQ(chipTitles(), (std::vector<std::string>{"渐变"}));
  EXPECT_FALSE(tagButton(0, 0).isSelected());
  EXPECT_TRUE(tagButton(1, 1).isSelected());
}

TEST_F(TagPicker, TheTwelfthTagFliesAndTheThirteenthIsRefused) {
  open();
  // Six colours and five styles make 11 chips, so the next tick is the last one allowed and the
  // first scene tag would be the thirteenth.
  for (size_t i = 0; i < 6; ++i) tick(0, i);
  for (size_t i = 0; i < 5; ++i) tick(1, i);
  ASSERT_EQ(picker->chips().size(), 11u);
  tick(1, 5);
  EXPECT_EQ(picker->chips().size(), 12u);
  EXPECT_GT(picker->flagScrollView()->contentOffset().x, 0) << "the bar shows its end";
  tap(tagButton(2, 0));
  EXPECT_EQ(tip(), "最多选择12种标签哦!~");
  // The refusal has to undo the button and leave the tag's own selected flag unset. If the two
  // disagreed, the tag would look ticked without having a chip.
  EXPECT_FALSE(tagButton(2, 0).isSelected());
  EXPECT_FALSE(picker->flags()[2]->shownTags()[0]->selected);
  EXPECT_EQ(picker->chips().size(), 12u);
}

TEST_F(TagPicker, ChipsReachThePublishPageAndStayAcrossOpenings) {
  open();
  tick(0, 1);
  tick(2, 2);
  picker->goBack();  // the back button keeps the chips too
  lqtest::clock().advance(1);
  EXPECT_FALSE(picker->isConfirm());
  // Leaving with the back button hands the chips over just as confirming does; only isConfirm
  // tells the two apart.
  EXPECT_EQ(pageTags(), (std::vector<std::string>{"裸色", "日常"}));

  reopen();
  EXPECT_EQ(requestsTo("mapi/check_tag_update").size(), 1u) << "the catalogue loads once";
  EXPECT_EQ(chipTitles(), (std::vector<std::string>{"裸色", "日常"}));
  EXPECT_TRUE(tagButton(0, 1).isSelected());
  tick(0, 4);
  tap(*picker->rightBtn());
  lqtest::clock().advance(1);
  EXPECT_TRUE(picker->isConfirm());
  // The page keeps the order of ticking, not that of the catalogue: 白色 is a colour but was ticked
  // last, so it follows 日常.
  EXPECT_EQ(pageTags(), (std::vector<std::string>{"裸色", "日常", "白色"}));
}

TEST_F(TagPicker, TypedWordsBecomeChipsOrAreRefusedNamingTheFirstBadWord) {
  open();
  openPanel();
  EXPECT_TRUE(picker->isShowAddView());
  EXPECT_EQ(picker->rightBtn()->currentTitle(), "取消");

  // One bad word refuses the whole text, so the good 法式 makes no chip either. In the second row
  // both the 17 x and the single y are bad, and the tip names the one that comes first. The third
  // shows that "#" is dropped before the length is taken. Length counts characters: 红 is one,
  // though it takes three bytes in UTF-8.
  struct Row {
    std::string text, tip;
  } refused[] = {
      {"红 法式", "标签 红 太短"},
      {"法式 " + std::string(17, 'x') + " y", "标签 " + std::string(17, 'x') + " 太长"},
      {"#红 法式", "标签 红 太短"},
  };
  for (const Row& row : refused) {
    typeAndConfirm(row.text);
    EXPECT_EQ(tip(), row.tip) << row.text;
    EXPECT_EQ(picker->addflagView()->inputTextView()->text(), row.text) << "kept for correcting";
    EXPECT_TRUE(picker->chips().empty()) << row.text;
    // Lets the tip go before the next row, so that tip() cannot answer with the previous one.
    settleTip();
  }

  // Spaces never make empty chips, "#" is dropped, 16 characters pass, a word may come twice.
  typeAndConfirm("  a#b   猫眼渐变  ab " + std::string(16, 'z') + " ");
  // "#" does not split a word: a#b turns into ab.
  EXPECT_EQ(chipTitles(), (std::vector<std::string>{"ab", "猫眼渐变", "ab", std::string(16, 'z')}));
  EXPECT_EQ(picker->addflagView()->inputTextView()->text(), "");
  EXPECT_FALSE(picker->isShowAddView()) << "the panel closed";
  EXPECT_EQ(picker->rightBtn()->currentTitle(), "确定");
  EXPECT_TRUE(picker->chips()[1]->isManual());
  lqtest::clock().advance(0.35);
  // The width rule is the same for Latin and Chinese text: ab takes 49 like any two characters,
  // and the four of 猫眼渐变 take 4 * 12 + 25 = 73.
  EXPECT_EQ(picker->chips()[1]->frame(), (kit::Rect{5 + 49 + 3, 9, 4 * 12 + 25, 27}));

  // With 10 chips, three words are too many and two are not.
  for (size_t i = 0; i < 6; ++i) tick(0, i);
  // Four typed and six ticked chips share one limit. Three more would make 13 and are refused
  // together, while two make exactly 12.
  ASSERT_EQ(picker->chips().size(), 10u);
  openPanel();
  typeAndConfirm("一一 二二 三三");
  EXPECT_EQ(tip(), "最多只能添加12个标签~");
  settleTip();
  // The refusal left the panel open, so the next text is typed without opening it again.
  typeAndConfirm("一一 二二");
  EXPECT_EQ(picker->chips().size(), 12u);

  // With 12 chips the panel does not open.
  tap(*picker->manAddButton());
  EXPECT_EQ(tip(), "最多只能添加12个标签，不能更多了");
  // Gives a wrongly opened panel the time it would need to show before its absence is checked.
  lqtest::clock().advance(0.35);
  EXPECT_FALSE(picker->isShowAddView());
}

TEST_F(TagPicker, TheConfirmButtonOnlyClosesAnOpenPanelAndTheTextWaits) {
  open();
  openPanel();
  picker->addflagView()->inputTextView()->setText("草稿");
  // While the panel is open this button reads 取消 and closes just the panel. The picker stays and
  // nothing is confirmed.
  tap(*picker->rightBtn());
  lqtest::clock().advance(0.35);
  EXPECT_FALSE(picker->isShowAddView());
  EXPECT_FALSE(picker->isConfirm());
  EXPECT_TRUE(picker->view()->window()) << "still open";
  openPanel();
  // Closing the panel keeps the draft; the field is emptied when its words have been accepted.
  EXPECT_EQ(picker->addflagView()->inputTextView()->text(), "草稿");
  // A line break typed closes the keyboard and is not taken.
  EXPECT_FALSE(picker->addflagView()->shouldChangeTextInRange(*picker->addflagView()->inputTextView(), {2, 0}, "\n"));
}

TEST_F(TagPicker, DrawnPickerAndPanelReadWell) {
  open();
  tick(0, 0);
  tick(1, 3);
  picker->addflagView();
  window->layoutIfNeeded();
  // Draws the window at scale 2 into a file for looking at by eye. The test itself judges by the
  // readability check that follows.
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-publish-tag-picker.png");
  EXPECT_TRUE(
      lqtest::showsReadably(*window, {"选择标签", "+ 手动输入标签", "确认", "颜色", "红色", "金色", "亮片", "日常"}));

  openPanel();
  // The placeholder shows only while the field is empty.
  picker->addflagView()->inputTextView()->setText("");
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-publish-tag-panel.png");
  EXPECT_TRUE(picker->addflagView()->inputTextView()->isPlaceholderShowing());
  EXPECT_TRUE(lqtest::showsReadably(*picker->addflagView(), {"请输入标签", "确定"}));
}

}  // namespace
}  // namespace publishtest
