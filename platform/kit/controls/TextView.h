/*
 * Declares a scrolling text view that takes keyboard input, and the delegate through which an
 * owner steers and follows its editing. Becoming first responder opens an editing session when the
 * view is editable; the keyboard's calls then pass through the private replace(), which consults
 * the delegate and reports back to it. Text, selection and marked range belong together: the two
 * ranges index the present text and are set anew whenever it is replaced. Setters that affect
 * layout measure the content again, while colour and alignment only ask for a redraw.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/controls/TextField.h"
#include "kit/controls/TextInput.h"
#include "kit/lists/ScrollView.h"
#include "kit/text/AttributedString.h"
#include "kit/text/Font.h"
#include "kit/text/Text.h"

namespace kit {

class TextView;

// These three are posted right after the matching delegate call, so the delegate has acted by the
// time observers hear of it.
inline constexpr const char* kTextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

// The methods have default bodies, so an owner overrides just what it needs. Deriving from
// ScrollViewDelegate lets one object receive the scrolling callbacks too.
class TextViewDelegate : public ScrollViewDelegate {
 public:
  // False keeps the view from becoming first responder. A view that isn't editable doesn't ask.
  virtual bool textViewShouldBeginEditing(TextView&) { return true; }
  virtual void textViewDidBeginEditing(TextView&) {}
  // False keeps the view first responder, except when forceResignFirstResponder() ends the session
  // without asking.
  virtual bool textViewShouldEndEditing(TextView&) { return true; }
  virtual void textViewDidEndEditing(TextView&) {}
  // The range counts UTF-16 units of the present text.
  virtual bool shouldChangeTextInRange(TextView&, Range, const std::string& replacement) {
    (void)replacement;
    return true;
  }
  // Follows an edit made through the keyboard's methods, with text and selection already updated;
  // setText() doesn't send it.
  virtual void textViewDidChange(TextView&) {}
  // Sent by setSelectedRange() once the range has been clamped and stored.
  virtual void textViewDidChangeSelection(TextView&) {}
};

// Multi-line editable text in a scroll view. Typing goes through shouldChangeTextInRange (the
// return key types a line break); the content size follows the text.
class TextView : public ScrollView, public TextInput {
 public:
  TextView();
  void initWithFrame(const Rect& frame) override;

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  // None once setText() or an edit has made the text plain, even if the view was given attributed
  // text before.
  const std::optional<AttributedString>& attributedText() const { return attributedText_; }
  void setAttributedText(std::optional<AttributedString> text);
  const Font& font() const { return font_; }
  void setFont(const Font& f);
  Color textColor() const { return textColor_; }
  // Colour doesn't move line breaks, so a redraw is enough and the content size stays.
  void setTextColor(Color c) { textColor_ = c, setNeedsDisplay(); }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a, setNeedsDisplay(); }
  bool isEditable() const { return editable_; }
  void setEditable(bool e);
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool s) { selectable_ = s; }
  unsigned dataDetectorTypes() const { return dataDetectorTypes_; }
  void setDataDetectorTypes(unsigned t) { dataDetectorTypes_ = t; }
  EdgeInsets textContainerInset() const { return textContainerInset_; }
  void setTextContainerInset(EdgeInsets i);
  double lineFragmentPadding() const { return lineFragmentPadding_; }
  void setLineFragmentPadding(double p);
  TextInputTraits& traits() { return traits_; }
  const TextInputTraits& traits() const { return traits_; }
  ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
  void setReturnKeyType(ReturnKeyType t) { traits_.returnKeyType = t; }
  KeyboardType keyboardType() const { return traits_.keyboardType; }
  void setKeyboardType(KeyboardType t) { traits_.keyboardType = t; }
  const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> v) { inputAccessoryView_ = std::move(v); }

  // A strong reference for the length of the caller's use, null once the delegate is gone; callers
  // test it before each call.
  std::shared_ptr<TextViewDelegate> delegate() const { return textDelegate_.lock(); }
  // Makes the same object the scroll view's delegate as well, replacing the one set there.
  void setDelegate(std::weak_ptr<TextViewDelegate> d);

  bool isEditing() const { return editing_; }
  Range selectedRange() const { return selection_; }
  // Clamps the range to the text instead of refusing it, then tells the delegate, also when the
  // range is the same as before.
  void setSelectedRange(Range r);

  // The size the text takes at a width (insets and padding included), rounded up.
  Size sizeThatFits(Size size) const override;
  void drawRect(const Rect& rect) override;
  bool drawsContent() const override { return true; }

  // Either flag is enough: a read-only view that is selectable can still take the focus.
  bool canBecomeFirstResponder() const override { return editable_ || selectable_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  // Ends the session without textViewShouldEndEditing(), first committing a composition under way.
  void forceResignFirstResponder() override;
  bool insertText(const std::string& text) override;
  bool deleteBackward() override;
  void returnKeyPressed() override;
  bool setMarkedText(const std::string& text, Range selectedRange) override;
  bool unmarkText() override;
  std::optional<Range> markedTextRange() const override { return marked_; }
  void touchesEnded(const TouchList& touches, const Event* event) override;

 protected:
  void boundsSizeDidChange(const Size& old) override;

 private:
  // Replaces a range as the keyboard does (asking the delegate); the marked range and selection
  // after it default to none and the caret after the replacement.
  bool replace(Range range, const std::string& with, std::optional<Range> marked = std::nullopt,
               std::optional<Range> selection = std::nullopt);
  // Call after anything that alters line breaks or line height; the width comes from the view's
  // bounds.
  void updateContentSize();

  std::string text_;
  // When set, its string equals text_; code that changes one must set or reset the other.
  std::optional<AttributedString> attributedText_;
  Font font_ = Font::system(12);
  Color textColor_ = Color::blackColor();
  TextAlignment alignment_ = TextAlignment::Natural;
  bool editable_ = true;
  bool selectable_ = true;
  unsigned dataDetectorTypes_ = 0;
  // In the order top, left, bottom, right: the defaults add 16 to the height and take nothing from
  // the width.
  EdgeInsets textContainerInset_{8, 0, 8, 0};
  // Applies at both ends of a line, so 5 narrows the lines by 10.
  double lineFragmentPadding_ = 5;
  TextInputTraits traits_;
  std::shared_ptr<View> inputAccessoryView_;
  std::weak_ptr<TextViewDelegate> textDelegate_;
  // True from the start of an editable session until it is resigned. First-responder status alone
  // doesn't imply it.
  bool editing_ = false;
  // True while forceResignFirstResponder() runs, to stop callbacks from resigning a second time.
  bool resigning_ = false;
  // Location and length in UTF-16 units; length 0 is a caret.
  Range selection_;
  // Indexes text_, so it has to be reset or set anew whenever the text is replaced.
  std::optional<Range> marked_;
};

}  // namespace kit
