/*
 * Drives labels, buttons, text fields and text views through the key window with simulated taps
 * and typing, and compares frames, text, delegate calls and notifications. A fixed text measurer
 * stands in for real fonts, so each expected size can be worked out by hand from the character
 * count and the font size. Typing goes to whichever view is first responder, so a test must tap a
 * field before it types. Observers are registered with the fixture as their key and capture locals
 * by reference, so they are removed before the test returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/Keyboard.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/controls/TextView.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using kit::make;
using kit::Rect;
using kit::Size;

// The measurer is a member, so it is in place before SetUp runs and, being declared before the
// window, is destroyed after the fixture lets go of the window.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { window = lqtest::keyWindow(); }
  void TearDown() override { kit::input::resetTouches(); }
  // Creates a view, gives it its frame and puts it in the window, which taps and focus need.
  // Buttons do not go through here, since they are made by buttonWithType.
  template <class T>
  std::shared_ptr<T> add(Rect frame) {
    auto v = make<T>();
    v->initWithFrame(frame);
    window->addSubview(v);
    return v;
  }
  // 0.5 pt per unit and 1.2 pt per line at a font size: 17 pt → 8.5 wide, 20.4 high.
  kit::ScopedTextMeasurer measurer{std::make_shared<kit::FixedTextMeasurer>()};
  std::shared_ptr<kit::Window> window;
};

TEST_F(ControlsTest, LabelMeasuresThroughTheMeasurerAndKeepsTextAndAttributedTextInStep) {
  auto label = add<kit::Label>({0, 0, 100, 30});
  label->setFont(kit::Font::system(10));
  label->setText("abcd");
  // Four characters at 10 pt are 4 × 5 = 20 wide and one line is 12 high. A zero size here sets no
  // limit.
  EXPECT_EQ(label->sizeThatFits({0, 0}), (Size{20, 12}));
  label->setNumberOfLines(0);
  label->setText(std::string(30, 'x'));  // 150 wide at one line: wraps to two at 100
  EXPECT_EQ(label->sizeThatFits({100, 0}), (Size{100, 24}));
  label->sizeToFit();  // wraps at the present width
  EXPECT_EQ(label->frame(), Rect(0, 0, 100, 24));
  // With a single line the present width of 100 no longer holds the label back: it grows to the
  // full 30 × 5 = 150.
  label->setNumberOfLines(1);
  label->sizeToFit();
  EXPECT_EQ(label->frame(), Rect(0, 0, 150, 12));

  kit::AttributedString rich("美甲");
  label->setAttributedText(rich);
  EXPECT_EQ(label->text(), "美甲");
  // Setting plain text discards the attributed text, and what is displayed takes the label's own
  // font again.
  label->setText("plain");
  EXPECT_FALSE(label->attributedText().has_value());
  EXPECT_EQ(label->displayedText().attributesAt(0).font, kit::Font::system(10));
  EXPECT_TRUE(label->needsDisplay());
}

TEST_F(ControlsTest, ButtonStatesFallBackToNormalAndLayOutTitleAndImage) {
  auto b = kit::Button::buttonWithType(kit::ButtonType::Custom);
  b->setFrame({0, 0, 200, 44});
  window->addSubview(b);
  b->setTitle("购买", kit::ControlStateNormal);
  b->setTitle("已选", kit::ControlStateSelected);
  b->setTitleColor(kit::Color::redColor(), kit::ControlStateNormal);
  EXPECT_EQ(b->currentTitle(), "购买");
  b->setSelected(true);
  EXPECT_EQ(b->currentTitle(), "已选");
  // The title label follows the state at once, with no layout pass in between.
  EXPECT_EQ(b->titleLabel()->text(), "已选");
  b->setHighlighted(true);  // selected|highlighted has no value of its own: the normal one
  EXPECT_EQ(b->state(), kit::ControlStateSelected | kit::ControlStateHighlighted);
  EXPECT_EQ(b->currentTitle(), "购买");
  EXPECT_EQ(b->currentTitleColor(), kit::Color::redColor());
  b->setHighlighted(false);
  b->setSelected(false);

  // Title of 2 CJK characters at 15 pt: 2 × 2 × 7.5 = 30 wide, 18 high, centred.
  b->layoutIfNeeded();
  EXPECT_EQ(b->titleLabel()->frame(), Rect(85, 13, 30, 18));
  b->setContentEdgeInsets({0, 10, 0, 10});
  b->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
  b->setTitleEdgeInsets({0, 5, 0, 0});
  b->layoutIfNeeded();
  // Left edge: content inset 10 plus title inset 5 gives 15. The height is not inset, so y stays
  // (44 - 18) / 2 = 13.
  EXPECT_EQ(b->titleLabel()->frame(), Rect(15, 13, 30, 18));
  // The fitting width is the title's 30 plus the content insets 10 + 10; the title's own inset of
  // 5 is not counted.
  EXPECT_EQ(b->sizeThatFits({}), (Size{50, 18}));
}

TEST_F(ControlsTest, DisabledButtonIgnoresTaps) {
  auto b = kit::Button::buttonWithType(kit::ButtonType::System);
  b->setFrame({20, 20, 100, 44});
  b->setTitle("OK", kit::ControlStateNormal);
  window->addSubview(b);
  int taps = 0;
  b->addTarget(
      this, [&] { ++taps; }, kit::ControlEventTouchUpInside);
  kit::input::tap(b);
  b->setEnabled(false);
  // No colour was set for the disabled state: this grey is what a system button gives by itself.
  EXPECT_EQ(b->currentTitleColor(), kit::Color::white(0.5, 0.5));
  kit::input::tap(b);
  kit::input::tap(b);
  EXPECT_EQ(taps, 1);
}

// A phone-number field: digits only, at most 11 UTF-16 units.
struct PhoneLimit : kit::TextFieldDelegate {
  // Every question is noted before it is judged, so refused edits appear here too.
  std::vector<std::pair<kit::Range, std::string>> asked;
  bool shouldChangeCharactersInRange(kit::TextField& f, kit::Range r, const std::string& s) override {
    asked.emplace_back(r, s);
    // A deletion passes an empty string, which has no characters to fail this loop.
    for (char c : s)
      if (c < '0' || c > '9') return false;
    // The length the text would have after the edit. With 11 digits in place and one more typed at
    // the end it is 11 - 0 + 1 = 12, so the edit is refused.
    return kit::text::length(f.text()) - r.length + kit::text::length(s) <= 11;
  }
};

TEST_F(ControlsTest, DelegateLimitsTypingByUtf16Ranges) {
  auto field = add<kit::TextField>({10, 100, 200, 30});
  auto limit = std::make_shared<PhoneLimit>();
  field->setDelegate(limit);
  int changes = 0;
  // The last argument limits the observer to this field's notifications.
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kit::kTextFieldTextDidChangeNotification, [&](const kit::Notification&) { ++changes; }, field.get());

  EXPECT_FALSE(kit::input::type("1"));  // nothing is first responder yet
  kit::input::tap(field);
  ASSERT_TRUE(field->isEditing());
  // Typing reports success although its last character is refused. The delegate is asked character
  // by character: eleven changes get through, and the twelfth question has the range {11, 0}.
  EXPECT_TRUE(kit::input::type("138001380001"));
  EXPECT_EQ(field->text(), "13800138000");  // the twelfth digit was refused
  EXPECT_EQ(changes, 11);
  EXPECT_EQ(limit->asked.back().first, (kit::Range{11, 0}));

  // Ranges count UTF-16 units: a CJK character is one, an emoji two.
  field->setDelegate(std::weak_ptr<kit::TextFieldDelegate>());
  field->setText("美甲😀");
  field->setDelegate(limit);
  limit->asked.clear();
  kit::input::type("5");
  // Two CJK characters and one emoji make 2 + 2 = 4 units, so the caret is at 4. The digit is
  // accepted, since 4 + 1 is within 11.
  EXPECT_EQ(limit->asked.back().first, (kit::Range{4, 0}));
  kit::input::deleteBackward();
  EXPECT_EQ(limit->asked.back().first, (kit::Range{4, 1}));
  kit::input::deleteBackward();
  // The first deletion took the digit at {4, 1}. This one covers both units of the emoji, so no
  // half of a surrogate pair is left behind.
  EXPECT_EQ(limit->asked.back().first, (kit::Range{2, 2}));
  EXPECT_EQ(field->text(), "美甲");
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// Records the order of the calls. Each question is logged before it is answered, through the comma
// operator; the answer is yes except for ending, which allowEnd decides.
struct EditingLog : kit::TextFieldDelegate {
  std::vector<std::string> log;
  bool allowEnd = true;
  bool textFieldShouldBeginEditing(kit::TextField&) override { return log.push_back("shouldBegin"), true; }
  void textFieldDidBeginEditing(kit::TextField&) override { log.push_back("didBegin"); }
  bool textFieldShouldEndEditing(kit::TextField&) override { return log.push_back("shouldEnd"), allowEnd; }
  void textFieldDidEndEditing(kit::TextField&) override { log.push_back("didEnd"); }
  bool textFieldShouldReturn(kit::TextField&) override { return log.push_back("shouldReturn"), true; }
  bool textFieldShouldClear(kit::TextField&) override { return log.push_back("shouldClear"), true; }
};

TEST_F(ControlsTest, TextFieldEditingOrderKeyboardAndClearButton) {
  auto field = add<kit::TextField>({10, 100, 200, 30});
  auto other = add<kit::TextField>({10, 200, 200, 30});
  auto log = std::make_shared<EditingLog>();
  field->setDelegate(log);
  field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  std::vector<std::string> keyboard;
  auto& nc = kit::NotificationCenter::defaultCenter();
  // The entry carries the keyboard's height cut to a whole number, so the comparison below checks
  // the height as well as the event.
  nc.addObserver(this, kit::kKeyboardWillShowNotification, [&](const kit::Notification& n) {
    keyboard.push_back("show:" + std::to_string(static_cast<int>(
                                     kit::rectFromUserInfo(n.userInfo(), kit::kKeyboardFrameEndUserInfoKey).height())));
  });
  nc.addObserver(this, kit::kKeyboardWillHideNotification,
                 [&](const kit::Notification&) { keyboard.push_back("hide"); });

  kit::input::tap(field);
  kit::input::type("ab");
  EXPECT_TRUE(field->isClearButtonVisible());
  // x is 12 in from the field's right edge and y is the middle of its height, 100 + 15.
  kit::input::tap(kit::Point{10 + 200 - 12, 115});  // on the clear button
  EXPECT_EQ(field->text(), "");
  // The delegate answers yes to return, yet editing goes on: shouldEnd is logged only when the
  // other field is tapped.
  kit::input::pressReturn();
  kit::input::tap(other);  // focus moves on; the keyboard stays up
  EXPECT_TRUE(other->isEditing());
  EXPECT_EQ(log->log, (std::vector<std::string>{"shouldBegin", "didBegin", "shouldClear", "shouldReturn", "shouldEnd",
                                                "didEnd"}));
  // A single show and no hide, even though the focus has passed from one field to another.
  EXPECT_EQ(keyboard, (std::vector<std::string>{"show:258"}));

  // A field that refuses to end keeps the focus unless forced.
  log->log.clear();
  kit::input::tap(field);
  log->allowEnd = false;
  EXPECT_FALSE(window->endEditing(false));
  EXPECT_TRUE(field->isEditing());
  // Forcing overrides the delegate's refusal, and didEnd is still sent.
  EXPECT_TRUE(window->endEditing(true));
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(log->log.back(), "didEnd");
  EXPECT_EQ(keyboard.back(), "hide");
  nc.removeObserver(this);
}

struct NoteLimit : kit::TextViewDelegate {
  int changes = 0;
  // The same length rule as for the phone field, with a limit of 5 units; a line break counts as
  // one of them.
  bool shouldChangeTextInRange(kit::TextView& v, kit::Range r, const std::string& s) override {
    return kit::text::length(v.text()) - r.length + kit::text::length(s) <= 5;
  }
  void textViewDidChange(kit::TextView&) override { ++changes; }
};

TEST_F(ControlsTest, TextViewEditsMultiLineTextAndGrowsItsContent) {
  auto tv = add<kit::TextView>({0, 0, 110, 100});
  tv->setFont(kit::Font::system(10));
  auto d = std::make_shared<NoteLimit>();
  tv->setDelegate(d);
  std::vector<std::string> notes;
  auto& nc = kit::NotificationCenter::defaultCenter();
  for (auto* name : {kit::kTextViewTextDidBeginEditingNotification, kit::kTextViewTextDidEndEditingNotification})
    nc.addObserver(this, name, [&notes](const kit::Notification& n) { notes.push_back(n.name); });
  // An empty view still has the height of one line, 12 at 10 pt, plus a fixed 16.
  EXPECT_EQ(tv->contentSize().height, 12 + 16);
  kit::input::tap(tv);
  kit::input::type("ab");
  kit::input::pressReturn();
  kit::input::type("cdef");
  // "ab" and the line break make 3 units, "c" and "d" fill up the 5, and "e" and "f" are refused.
  // Hence five changes, and two lines of 12 in the content height.
  EXPECT_EQ(tv->text(), "ab\ncd");
  EXPECT_EQ(d->changes, 5);
  EXPECT_EQ(tv->contentSize().height, 24 + 16);
  tv->resignFirstResponder();
  EXPECT_EQ(notes, (std::vector<std::string>{kit::kTextViewTextDidBeginEditingNotification,
                                             kit::kTextViewTextDidEndEditingNotification}));
  nc.removeObserver(this);
}

}  // namespace
