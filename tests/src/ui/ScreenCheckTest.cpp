// The readability check that every drawn screen's test uses: it must catch what a person would see
// as broken, and pass what only looks unusual in the tree.
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Make.h"
#include "kit/lists/ScrollView.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TextMeasuring.h"

namespace {

class ScreenCheckTest : public ::testing::Test {
 protected:
  std::shared_ptr<kit::View> root = [] {
    auto v = kit::make<kit::View>();
    v->initWithFrame({0, 0, 320, 480});
    return v;
  }();
  lqtest::FixedTextMeasuring measuring;  // each character 0.5 × 10 = 5 points wide at size 10

  // Gives each label size 10 text, so its width can be worked out as 5 points a character. One
  // line is the default, which makes a label cut its text as soon as the text is wider than the
  // frame.
  std::shared_ptr<kit::Label> label(std::shared_ptr<kit::View> parent, kit::Rect frame, const std::string& text,
                                    int lines = 1) {
    auto l = kit::make<kit::Label>();
    l->initWithFrame(frame);
    l->setFont(kit::Font::system(10));
    l->setNumberOfLines(lines);
    l->setText(text);
    parent->addSubview(l);
    return l;
  }
  // Looks a text up by its exact string and takes the first match, so the texts within one test
  // must differ. "fine" stands for a text listed without a problem, "not seen" for one that
  // seenTexts leaves out.
  std::string problemOf(const std::string& text) {
    for (const auto& s : lqtest::seenTexts(*root))
      if (s.text == text) return s.problem.empty() ? "fine" : s.problem;
    return "not seen";
  }
};

TEST_F(ScreenCheckTest, FindsTextsAPersonCannotRead) {
  label(root, {10, 10, 100, 12}, "fits");                        // 20 points of text
  label(root, {10, 30, 20, 12}, "far too long here");            // 85 points in 20
  label(root, {10, 50, 100, 12}, "name (null)");                 // a missing value printed
  // 12 characters take 60 points and fit the 100 point frame, so only the screen can cut them: 300
  // + 60 = 360, past the right edge at 320.
  label(root, {300, 70, 100, 12}, "off the edge");               // starts on screen, ends off it
  label(root, {10, 90, 30, 40}, "six words in three lines", 2);  // needs 4+ lines, may show 2
  auto clip = kit::make<kit::View>();
  clip->initWithFrame({0, 200, 50, 20});
  clip->setClipsToBounds(true);
  root->addSubview(clip);
  // The 35 points of text fit the label's own 60, but run from x 30 to 65 while the clipping
  // parent ends at 50.
  label(clip, {30, 0, 60, 12}, "clipped");

  EXPECT_EQ(problemOf("fits"), "fine");
  EXPECT_EQ(problemOf("far too long here"), "cut off by its own frame");
  EXPECT_EQ(problemOf("name (null)"), "reads \"(null)\"");
  EXPECT_EQ(problemOf("off the edge"), "cut off by the screen");
  EXPECT_EQ(problemOf("six words in three lines"), "cut off by its own frame");
  EXPECT_EQ(problemOf("clipped"), "cut off by a clipping superview");
  EXPECT_FALSE(lqtest::showsReadably(*root));
}

TEST_F(ScreenCheckTest, PassesHiddenScrolledAndButtonTexts) {
  // 95 points of text in a 10 point frame would count as cut off if the label were not hidden.
  auto hidden = label(root, {10, 10, 10, 12}, "hidden and too long");
  hidden->setHidden(true);
  auto scroll = kit::make<kit::ScrollView>();
  scroll->initWithFrame({0, 100, 320, 50});
  scroll->setContentSize({320, 500});
  // Clips just as the plain view in the test above does, so the different verdict for its labels
  // comes from its being a scroll view.
  scroll->setClipsToBounds(true);
  root->addSubview(scroll);
  label(scroll, {10, 40, 100, 20}, "half scrolled");  // half below the visible area
  label(scroll, {10, 300, 100, 20}, "scrolled away");
  auto button = kit::make<kit::Button>();
  button->initWithFrame({10, 200, 100, 30});
  button->setTitle(std::string("登录"), kit::ControlStateNormal);
  root->addSubview(button);
  button->layoutIfNeeded();

  EXPECT_EQ(problemOf("hidden and too long"), "not seen");
  EXPECT_EQ(problemOf("half scrolled"), "fine");
  EXPECT_EQ(problemOf("scrolled away"), "not seen");
  // Expected texts may be parts of what is shown: "half" is met by "half scrolled".
  EXPECT_TRUE(lqtest::showsReadably(*root, {"登录", "half"}));
  auto missing = lqtest::showsReadably(*root, {"注册"});
  ASSERT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("not shown: \"注册\""), std::string::npos);
}

}  // namespace
