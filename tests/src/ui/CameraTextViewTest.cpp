/*
 * Checks a text view that shows a hint while empty and cuts its text at a maximum length. text()
 * is what the user entered, while realText() is what is displayed, hint included, so the tests
 * compare both. The fixture builds one view with a limit of 40 and records its two callbacks, and
 * the tests then change the text directly or through simulated typing, pasting and composing.
 * Simulated input goes to the view being edited, so the view has to become first responder before
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/views/UIColor+Hex.h"
#include "kit/text/Text.h"
#include "kit/views/Input.h"
#include "support/TestWindow.h"
#include "ui/controls/VZCameraBasetTextView.h"

namespace {

class CameraTextView : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    view = kit::make<VZCameraBasetTextView>();
    view->initWithFrame({0, 100, 300, 100});
    view->setPlaceholder("添加标题");
    view->setMaxLenth(40);
    // `beyond` counts the reports of a reached limit, and `lengths` keeps every reported length,
    // the latest at the back.
    view->setTextDidBeyondMaxLength([this] { ++beyond; });
    view->setTextDidChangeWithLength([this](int64_t n) { lengths.push_back(n); });
    window->addSubview(view);
  }
  // Each 'a' is one unit, so n is both the number of characters and the length measured against
  // the limit.
  static std::string units(int n) { return std::string(n, 'a'); }

  std::shared_ptr<VZCameraBasetTextView> view;
  int beyond = 0;
  std::vector<int64_t> lengths;
  const kit::Color hint = colorWithHex(0xCCCCCC);
};

// The same empty text has two outcomes: the hint when idle, nothing while editing. The colour has
// to follow in both.
TEST_F(CameraTextView, TheHintShowsInItsOwnColourAndAnEmptyTextBringsItBack) {
  EXPECT_EQ(view->realText(), "添加标题");
  EXPECT_EQ(view->text(), "");
  EXPECT_EQ(view->textColor(), hint);
  view->setPlaceholderColor(colorWithHex(0xB8B8B8));
  EXPECT_EQ(view->textColor(), colorWithHex(0xB8B8B8)) << "a new hint colour shows at once";

  view->setText(std::string("我的美甲"));
  EXPECT_EQ(view->textColor(), view->realTextColor());
  view->setText(std::string());
  EXPECT_EQ(view->realText(), "添加标题") << "an empty text while idle shows the hint";
  EXPECT_EQ(view->textColor(), colorWithHex(0xB8B8B8)) << "in the hint's colour, not the text's";

  ASSERT_TRUE(view->becomeFirstResponder());
  view->setText(std::string());
  EXPECT_EQ(view->realText(), "") << "while editing an empty text stays empty";
  EXPECT_EQ(view->textColor(), view->realTextColor());
}

TEST_F(CameraTextView, ChangesReachingTheLimitAreCutToItOnAWholeCharacter) {
  ASSERT_TRUE(view->becomeFirstResponder());
  ASSERT_TRUE(kit::input::type(units(39)));
  EXPECT_EQ(beyond, 0);
  EXPECT_EQ(lengths.back(), 39);
  // Reaching the limit already counts as a report: 39 + 1 = 40 units, nothing is cut, and `beyond`
  // still becomes 1.
  ASSERT_TRUE(kit::input::type("a"));
  EXPECT_EQ(view->text(), units(40)) << "the 40th unit is kept";
  EXPECT_EQ(beyond, 1);

  view->setText(std::string());
  // Reset after the text is emptied, so that only the paste is counted.
  beyond = 0;
  ASSERT_TRUE(kit::input::paste(units(50)));
  EXPECT_EQ(view->text(), units(40));
  EXPECT_EQ(beyond, 1) << "one paste, one report";

  view->setText(units(39));
  // The emoji takes two units, so 39 + 2 = 41. Cutting at 40 would split it, and the text goes
  // back to 39.
  ASSERT_TRUE(kit::input::paste("😀"));
  EXPECT_EQ(view->text(), units(39)) << "an emoji across the limit goes whole, never half";
  EXPECT_TRUE(kit::text::isValidUtf8(view->text()));
}

// While composing, the two marked letters may take the text to 41. Cutting them would disturb the
// input method, so the cut to 40 comes with the commit and leaves the "n".
TEST_F(CameraTextView, ACompositionIsCutOnlyOnceCommitted) {
  ASSERT_TRUE(view->becomeFirstResponder());
  view->setText(units(39));
  ASSERT_TRUE(kit::input::setMarkedText("ni"));
  EXPECT_EQ(beyond, 0);
  EXPECT_EQ(lengths.back(), 41) << "the longer length is reported while composing";
  ASSERT_TRUE(kit::input::unmarkText());
  EXPECT_EQ(view->text(), units(39) + "n");
  EXPECT_EQ(beyond, 1);
}

// Zero and negative limits are opposites: zero cuts everything and reports it, a negative one
// switches the limit off.
TEST_F(CameraTextView, LimitsOfZeroAndBelow) {
  ASSERT_TRUE(view->becomeFirstResponder());
  view->setMaxLenth(0);
  ASSERT_TRUE(kit::input::type("a"));
  EXPECT_EQ(view->text(), "") << "a limit never set accepts nothing";
  EXPECT_EQ(beyond, 1);
  view->setMaxLenth(-1);
  ASSERT_TRUE(kit::input::type("abc"));
  EXPECT_EQ(view->text(), "abc") << "a negative limit never cuts";
}

// Only a pressed return ends editing. A line break inside pasted text is content, so the two must
// be told apart.
TEST_F(CameraTextView, ReturnEndsEditingButPastedLineBreaksStay) {
  ASSERT_TRUE(view->becomeFirstResponder());
  ASSERT_TRUE(kit::input::paste("一\n二"));
  EXPECT_EQ(view->text(), "一\n二");
  kit::input::pressReturn();
  EXPECT_FALSE(view->isFirstResponder());
  EXPECT_EQ(view->text(), "一\n二") << "return inserts nothing";

  view->setText(std::string());
  ASSERT_TRUE(view->becomeFirstResponder());
  kit::input::pressReturn();
  EXPECT_EQ(view->realText(), "添加标题") << "ending editing empty brings the hint back";
}

}  // namespace
