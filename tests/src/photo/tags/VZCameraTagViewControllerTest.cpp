#include "photo/tags/VZCameraTagViewController.h"

#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/CollectionView.h"
#include "kit/text/Text.h"
#include "photo/tags/SelectedTagsView.h"
#include "photo/tags/VZCameraAddFalgView.h"
#include "photo/tags/VZTagCell.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/camera/VZHeaderView.h"
#include "ui/controls/VZCameraBasetTextView.h"

namespace {

const std::vector<std::string> kColours = {"红色", "粉色", "裸色", "黑色", "白色",   "金色",
                                           "银色", "紫色", "蓝色", "绿色", "渐变色", "多彩"};

class CameraTagPicker : public ::testing::Test {
 protected:
  void open(const std::vector<std::string>& tags) {
    root = kit::make<kit::ViewController>();
    window = lqtest::keyWindow(root);
    picker = kit::make<VZCameraTagViewController>();
    picker->initWithShowBackButton(false);
    picker->setTagsArray(tags);
    picker->setFinishedBlock([this](const std::vector<std::string>& chosen) { finished.push_back(chosen); });
    root->presentViewController(picker, false);
    settle();
  }
  void TearDown() override {
    if (window) window->setHidden(true);
  }
  void settle() {
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
    picker->view()->layoutIfNeeded();
  }
  std::shared_ptr<VZTagCell> cell(int64_t section, int64_t item) {
    return std::dynamic_pointer_cast<VZTagCell>(picker->collectionView()->cellForItemAtIndexPath({section, item}));
  }
  void tap(int64_t section, int64_t item) {
    picker->didSelectItemAtIndexPath(*picker->collectionView(), {section, item});
    settle();
  }
  bool shows(const std::string& text) {
    for (const auto& seen : lqtest::seenTexts(*window)) {
      if (seen.text == text) return true;
    }
    return false;
  }
  std::vector<std::string> chosen() { return *picker->tagsArray(); }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<VZCameraTagViewController> picker;
  std::vector<std::vector<std::string>> finished;
};

}  // namespace

TEST_F(CameraTagPicker, HandedInTagsAreMarkedAndTheBarUnmarksWhatItDeletes) {
  open({"粉色", "自创款"});
  EXPECT_EQ(picker->indexPathArray(), (std::vector<kit::IndexPath>{{0, 1}, {-1, -1}}));
  ASSERT_TRUE(cell(0, 1));
  EXPECT_TRUE(cell(0, 1)->select());
  EXPECT_FALSE(cell(0, 0)->select());
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"添加标签", "完成", "已选标签：", "按颜色选择", "按款式选择", "粉色", "自创款", "自定义标签"}));

  // The bar shares the picker's list; deleting the typed tag unmarks nothing, the other its cell.
  EXPECT_EQ(picker->selectedTagsView()->tagsArray(), picker->tagsArray());
  picker->deleteTagAtIndex(1);
  EXPECT_TRUE(cell(0, 1)->select());
  picker->selectedTagsView()->collectionView()->tapItemForTests({0, 0});
  EXPECT_FALSE(cell(0, 1)->select());
  EXPECT_TRUE(chosen().empty());
  EXPECT_TRUE(picker->indexPathArray().empty());

  // Confirming with nothing chosen hands over an empty list.
  picker->headerView()->rightBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_TRUE(finished[0].empty());
  EXPECT_FALSE(root->presentedViewController());
}

TEST_F(CameraTagPicker, TwelveIsTheLimitForCellsAndForOpeningTheInput) {
  std::vector<std::string> tags(kColours.begin(), kColours.begin() + 11);
  tags.push_back("法式");
  open(tags);
  ASSERT_EQ(chosen().size(), 12u);
  tap(0, 11);  // "多彩" unmarked: refused with a tip
  EXPECT_TRUE(shows("最多选择12个标签!"));
  EXPECT_EQ(chosen().size(), 12u);
  EXPECT_FALSE(cell(0, 11)->select());
  picker->addCustomTagBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(shows("最多添加12个标签!"));
  settle();
  EXPECT_EQ(picker->addflagView()->frame().origin.y, picker->view()->frame().size.height) << "stays closed";

  // A marked cell is still unchosen; then the input opens over the page.
  tap(0, 0);
  EXPECT_FALSE(cell(0, 0)->select());
  EXPECT_EQ(chosen().size(), 11u);
  EXPECT_EQ(picker->indexPathArray().front(), (kit::IndexPath{0, 1}));
  picker->addCustomTagBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  EXPECT_EQ(picker->addflagView()->frame().origin.y, 0);
  EXPECT_TRUE(picker->addflagView()->bgImage()) << "the blurred page behind";

  // Cancel: the opener's list is its own copy; nothing is handed over.
  picker->headerView()->leftBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  EXPECT_TRUE(finished.empty());
  EXPECT_FALSE(root->presentedViewController());
}

TEST_F(CameraTagPicker, TypedEntriesAddPiecesOfTwoToSixteen) {
  open({});
  const std::string s16 = "0123456789abcdef", s17 = s16 + "g";
  // 2, 16, 1 and 17 characters, two spaces, "a#b" and a repeat.
  picker->addManFlagsWithString("ab " + s16 + " x " + s17 + "  a#b ab");
  EXPECT_EQ(chosen(), (std::vector<std::string>{"ab", s16, "ab", "ab"}));
  EXPECT_EQ(picker->indexPathArray(), std::vector<kit::IndexPath>(4, kit::IndexPath{-1, -1}));
  // A catalogue name also typed: unchoosing its cell removes the first entry only, and the cell
  // shows marked again when it is displayed again.
  picker->addManFlagsWithString("红色");
  tap(0, 0);
  EXPECT_EQ(chosen().back(), "红色");
  EXPECT_TRUE(cell(0, 0)->select()) << "chosen list shows it twice";
  tap(0, 0);
  const auto now = chosen();
  EXPECT_EQ(std::count(now.begin(), now.end(), "红色"), 1);
  picker->collectionView()->reloadData();
  picker->view()->layoutIfNeeded();
  EXPECT_TRUE(cell(0, 0)->select());
  // Pieces stop at twelve.
  picker->addManFlagsWithString("aa bb cc dd ee ff gg hh ii");
  EXPECT_EQ(chosen().size(), 12u);
  EXPECT_EQ(chosen().size(), picker->indexPathArray().size());

  // Through the input: its placeholder hands over nothing; typed text arrives whole.
  auto input = picker->addflagView();
  input->handleConfirmBtnAction();
  EXPECT_EQ(chosen().size(), 12u);
  picker->headerView()->rightBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  settle();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].size(), 12u);
}

TEST(VZCameraAddFalgView, HandsOverTheTypedTextAndSlidesAway) {
  auto window = lqtest::keyWindow();
  auto panel = kit::make<VZCameraAddFalgView>();
  panel->initWithFrame({0, 0, 375, 667});
  window->addSubview(panel);
  std::vector<std::string> texts;
  panel->setConfirmEditWithString([&](const std::string& t) { texts.push_back(t); });
  panel->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*panel, {"自定义标签", "确认"}));
  auto box = panel->inputTextView();
  EXPECT_EQ(box->frame(), (kit::Rect{9, 70, 357, 211}));
  EXPECT_EQ(box->realText(), VZCameraAddFalgView::kPlaceholder);
  EXPECT_EQ(box->maxLenth(), 10000);

  // The placeholder hands over an empty text; the panel slides down by its height.
  panel->handleConfirmBtnAction();
  lqtest::clock().advance(0.31);
  EXPECT_EQ(panel->frame().origin.y, 667);
  // Typing: return ends editing without a line break; pasted line breaks stay.
  panel->setFrame({0, 0, 375, 667});
  ASSERT_TRUE(box->becomeFirstResponder());
  box->insertText("美甲 法式");
  box->insertText("\n");
  EXPECT_FALSE(box->isFirstResponder());
  ASSERT_TRUE(box->becomeFirstResponder());
  box->insertText("\n日常\n");
  panel->headerView()->rightBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  panel->handleConfirmBtnAction();  // again, unedited: the same text
  EXPECT_EQ(texts, (std::vector<std::string>{"", "美甲 法式\n日常\n", "美甲 法式\n日常\n"}));
  // Beyond 10000 units the box cuts.
  ASSERT_TRUE(box->becomeFirstResponder());
  box->insertText(std::string(10050, 'a'));
  EXPECT_EQ(kit::text::length(box->text()), 10000);
  window->setHidden(true);
}
