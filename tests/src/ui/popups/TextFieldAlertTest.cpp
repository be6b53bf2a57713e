/*
 * Exercises a dialog with a text field, an OK and a cancel button that springs into the middle of
 * a small screen. The fixture shows it without moving the clock, so a test begins while the spring
 * is running and calls settle() when it needs the resting state. Frames and centres hold their
 * target at once, which is why many positions are checked before settling. Answers reach a
 * recording delegate, whose counts are compared with whether the dialog is still in the window.
 */
#include <gtest/gtest.h>

#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "lq/views/SpringAnimation.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/ConView.h"
#include "ui/popups/VZCustomTextFieldAlterView.h"

namespace {

struct Answers : VZCustomTextFieldAlterViewDelegate {
  std::vector<std::string> oks;
  int cancels = 0;
  void clickOkButtonOfCustomTextFieldWithText(const std::string& text) override { oks.push_back(text); }
  void clickCancleButtonOfCustomTextField() override { ++cancels; }
};

class TextFieldAlert : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    dialog = kit::make<VZCustomTextFieldAlterView>();
    dialog->initWithOkName("确定", "取消", "绑定红包兑换码", "请输入兑换码");
    dialog->setDelegate(answers);
    dialog->customTextFieldShow();
  }
  bool onScreen() const { return dialog->superview() == window; }
  // Two seconds are enough for the spring as well as for the closing slide.
  void settle() { lqtest::clock().advance(2); }

  // A member, so the small screen is in place before SetUp builds the dialog from it.
  kit::ScopedScreen screen{{320, 568}, 2};
  std::shared_ptr<VZCustomTextFieldAlterView> dialog;
  std::shared_ptr<Answers> answers = std::make_shared<Answers>();
};

TEST_F(TextFieldAlert, BoxSpringsToTheCentreWithItsParts) {
  ASSERT_TRUE(onScreen());
  const auto& box = dialog->backView();
  EXPECT_EQ(box->center(), (kit::Point{160, 284}));
  EXPECT_NE(lq::animationForKey(*box, VZCustomTextFieldAlterView::kSpringKey), nullptr);
  settle();
  // 260 x 170 around (160, 284): 160 - 130 = 30 and 284 - 85 = 199.
  EXPECT_EQ(box->frame(), (kit::Rect{30, 199, 260, 170}));
  EXPECT_DOUBLE_EQ(dialog->blackView()->alpha(), 1);
  EXPECT_EQ(dialog->titleLabel()->text(), "绑定红包兑换码");
  EXPECT_EQ(dialog->inPutTextField()->placeholder(), "请输入兑换码");
  EXPECT_EQ(dialog->cancleButton()->frame(), (kit::Rect{18, 125, 106, 35}));
  // 18 + 106 + 12 = 136, and 136 + 106 leaves 18 of the 260 points on the right, the same margin
  // as on the left.
  EXPECT_EQ(dialog->okButton()->frame(), (kit::Rect{136, 125, 106, 35}));
  EXPECT_EQ(dialog->okButton()->titleForState(kit::ControlStateNormal), "确定");
  EXPECT_EQ(dialog->cancleButton()->titleForState(kit::ControlStateNormal), "取消");
}

TEST_F(TextFieldAlert, BlankOkStaysAndRealTextCloses) {
  settle();
  // Spaces alone count as blank for closing, yet the delegate receives the text untrimmed.
  for (const char* blank : {"", "   "}) {
    dialog->inPutTextField()->setText(blank);
    dialog->okButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    settle();
    EXPECT_TRUE(onScreen()) << "'" << blank << "'";
  }
  EXPECT_EQ(answers->oks, (std::vector<std::string>{"", "   "})) << "the delegate hears every OK";

  // Clears the spaces left by the loop; typed text goes to the first responder, so the field needs
  // focus first.
  dialog->inPutTextField()->setText("");
  ASSERT_TRUE(dialog->inPutTextField()->becomeFirstResponder());
  kit::input::type("LQ2016");
  dialog->okButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_FALSE(dialog->inPutTextField()->isEditing());
  EXPECT_EQ(answers->oks.back(), "LQ2016");
  // Target of the closing slide, 100 points below the screen edge, already readable before
  // settling.
  EXPECT_EQ(dialog->backView()->frame().y(), 568 + 100);
  settle();
  EXPECT_FALSE(onScreen());
}

TEST_F(TextFieldAlert, KeyboardRaisesTheBoxAndOutsideTapsLowerThenClose) {
  settle();
  ASSERT_TRUE(dialog->inPutTextField()->becomeFirstResponder());
  // The box moves up by 65 points, 284 - 219, to make room for the keyboard.
  EXPECT_EQ(dialog->backView()->center(), (kit::Point{160, 219}));

  dialog->tapBackKeyBoard();
  EXPECT_FALSE(dialog->inPutTextField()->isEditing());
  EXPECT_EQ(dialog->backView()->center(), (kit::Point{160, 284}));
  settle();
  EXPECT_TRUE(onScreen()) << "the first tap only lowers the box";

  // The same call has two meanings: while the field is being edited it ends editing, otherwise it
  // closes the dialog.
  dialog->tapBackKeyBoard();
  settle();
  EXPECT_FALSE(onScreen());
  EXPECT_TRUE(answers->oks.empty());
  EXPECT_EQ(answers->cancels, 0) << "closing by the backdrop tells nobody";
}

TEST_F(TextFieldAlert, CancelWhileTypingEndsEditingAndTellsTheDelegate) {
  // Straight away, while the spring still runs.
  ASSERT_TRUE(dialog->inPutTextField()->becomeFirstResponder());
  // A spring left running would go on driving the box towards the position it had before editing.
  EXPECT_TRUE(lq::animationKeys(*dialog->backView()).empty()) << "editing stops the spring";
  dialog->cancleButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_FALSE(dialog->inPutTextField()->isEditing());
  EXPECT_EQ(answers->cancels, 1);
  settle();
  EXPECT_FALSE(onScreen());

  auto box = kit::make<ConView>();
  box->initWithFrame({0, 0, 270, 150});
  EXPECT_TRUE(box->clipsToBounds());
  EXPECT_EQ(box->layer()->cornerRadius(), 3);
  EXPECT_EQ(box->backgroundColor(), kit::Color::whiteColor());
}

}  // namespace
