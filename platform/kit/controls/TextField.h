/*
 * Declares a one-line text field with its delegate, the notifications it posts and the keyboard
 * settings it carries. Setters store a value and request a redraw or a layout where the appearance
 * depends on it. Keyboard input comes through the TextInput overrides and reaches the private
 * replace, which consults the delegate; the selection and marked range it maintains count UTF-16
 * units of the current text. The rectangle and drawing methods are virtual, and drawRect goes
 * through them, so a subclass can change one part alone.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/controls/Control.h"
#include "kit/controls/TextInput.h"
#include "kit/graphics/Image.h"
#include "kit/text/AttributedString.h"
#include "kit/text/Font.h"
#include "kit/text/Text.h"

namespace kit {

// Declared ahead because the delegate's methods take a reference to it.
class TextField;

// The begin and end notifications are posted after the delegate's did-method and the matching
// control event.
inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
// Posted after the editing changed event, for accepted keyboard edits and for clear, but not for
// setText.
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

// Also decides the horizontal text inset: 0 for None, 7 for RoundedRect and 4 for the other two.
// Line and Bezel are drawn alike, as a dark grey rectangle.
enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
// Compared with the field's editing state to decide whether a side view or the clear button shows.
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
// The field stores this choice and does not filter typed text by it.
enum class KeyboardType {
  Default = 0,
  ASCIICapable = 1,
  NumbersAndPunctuation = 2,
  URL = 3,
  NumberPad = 4,
  PhonePad = 5,
  NamePhonePad = 6,
  EmailAddress = 7,
  DecimalPad = 8,
  Twitter = 9,
  WebSearch = 10,
};
enum class ReturnKeyType {
  Default = 0,
  Go = 1,
  Google = 2,
  Join = 3,
  Next = 4,
  Route = 5,
  Search = 6,
  Send = 7,
  Yahoo = 8,
  Done = 9,
  EmergencyCall = 10,
  Continue = 11,
};
enum class TextAutocapitalizationType { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class TextAutocorrectionType { Default = 0, No = 1, Yes = 2 };
enum class KeyboardAppearance { Default = 0, Dark = 1, Light = 2 };

// The keyboard settings text fields and text views share.
struct TextInputTraits {
  KeyboardType keyboardType = KeyboardType::Default;
  ReturnKeyType returnKeyType = ReturnKeyType::Default;
  // The default is Sentences, whose value is 2, so a zero-filled struct is not the same as a
  // default one.
  TextAutocapitalizationType autocapitalizationType = TextAutocapitalizationType::Sentences;
  TextAutocorrectionType autocorrectionType = TextAutocorrectionType::Default;
  KeyboardAppearance keyboardAppearance = KeyboardAppearance::Default;
  // Makes the field draw bullets; text() still returns the real characters.
  bool secureTextEntry = false;
  bool enablesReturnKeyAutomatically = false;
};

// Questions and reports about editing. The defaults permit everything and do nothing, so an
// implementer overrides just what it needs. The field holds its delegate weakly, so the owner must
// keep it alive.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  // False keeps the field first responder. It is not asked when the field is forced to resign.
  virtual bool textFieldShouldEndEditing(TextField&) { return true; }
  virtual void textFieldDidEndEditing(TextField&) {}
  // The range counts UTF-16 units of the present text.
  virtual bool shouldChangeCharactersInRange(TextField&, Range, const std::string& replacement) {
    (void)replacement;
    // Returning false drops the edit. The question is also asked when a composition is committed,
    // with the replacement equal to the text already there.
    return true;
  }
  virtual bool textFieldShouldClear(TextField&) { return true; }
  // True lets the exit event be sent; editing ends only if that event has a target.
  virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// A one-line editable text. Typing (kit::input) goes through the delegate's
// shouldChangeCharactersInRange as the keyboard does; setting the text from code does not.
class TextField : public Control, public TextInput {
 public:
  // Centres the content vertically.
  TextField();

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  const std::optional<AttributedString>& attributedText() const { return attributedText_; }
  // Also stores the plain string, so text() agrees with it; nullopt empties the text.
  void setAttributedText(std::optional<AttributedString> text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& p);
  const std::optional<AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
  void setAttributedPlaceholder(std::optional<AttributedString> p);
  const Font& font() const { return font_; }
  // Requests a redraw only, as the font does not affect the side views' frames.
  void setFont(const Font& f) { font_ = f, setNeedsDisplay(); }
  Color textColor() const { return textColor_; }
  void setTextColor(Color c) { textColor_ = c, setNeedsDisplay(); }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a, setNeedsDisplay(); }
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle s) { borderStyle_ = s, setNeedsDisplay(); }
  const ImagePtr& background() const { return background_; }
  void setBackground(ImagePtr i) { background_ = std::move(i), setNeedsDisplay(); }
  const ImagePtr& disabledBackground() const { return disabledBackground_; }
  void setDisabledBackground(ImagePtr i) { disabledBackground_ = std::move(i), setNeedsDisplay(); }
  bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
  // Takes effect the next time editing begins, not at once.
  void setClearsOnBeginEditing(bool c) { clearsOnBeginEditing_ = c; }
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool a) { adjustsFontSize_ = a; }
  double minimumFontSize() const { return minimumFontSize_; }
  void setMinimumFontSize(double s) { minimumFontSize_ = s; }
  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode m) { clearButtonMode_ = m, setNeedsLayout(); }
  const std::shared_ptr<View>& leftView() const { return leftView_; }
  // Takes the previous view out of the field before adding the new one; null just removes it.
  // Whether it shows depends on leftViewMode, which starts as Never.
  void setLeftView(std::shared_ptr<View> v);
  TextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(TextFieldViewMode m) { leftViewMode_ = m, setNeedsLayout(); }
  const std::shared_ptr<View>& rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<View> v);
  TextFieldViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(TextFieldViewMode m) { rightViewMode_ = m, setNeedsLayout(); }
  const std::shared_ptr<View>& inputView() const { return inputView_; }
  void setInputView(std::shared_ptr<View> v) { inputView_ = std::move(v); }
  const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> v) { inputAccessoryView_ = std::move(v); }

  // Writing through this reference requests no redraw, whereas setSecureTextEntry does.
  TextInputTraits& traits() { return traits_; }
  const TextInputTraits& traits() const { return traits_; }
  bool isSecureTextEntry() const { return traits_.secureTextEntry; }
  void setSecureTextEntry(bool s) { traits_.secureTextEntry = s, setNeedsDisplay(); }
  KeyboardType keyboardType() const { return traits_.keyboardType; }
  void setKeyboardType(KeyboardType t) { traits_.keyboardType = t; }
  ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
  void setReturnKeyType(ReturnKeyType t) { traits_.returnKeyType = t; }
  TextAutocapitalizationType autocapitalizationType() const { return traits_.autocapitalizationType; }
  void setAutocapitalizationType(TextAutocapitalizationType t) { traits_.autocapitalizationType = t; }
  TextAutocorrectionType autocorrectionType() const { return traits_.autocorrectionType; }
  void setAutocorrectionType(TextAutocorrectionType t) { traits_.autocorrectionType = t; }
  // While on, the return key does nothing as long as the text is empty.
  bool enablesReturnKeyAutomatically() const { return traits_.enablesReturnKeyAutomatically; }
  void setEnablesReturnKeyAutomatically(bool e) { traits_.enablesReturnKeyAutomatically = e; }

  // Null when no delegate is set or it has been destroyed. The returned pointer keeps the delegate
  // alive during a call to it.
  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }

  bool isEditing() const { return editing_; }
  // The selection (the caret when empty), in UTF-16 units.
  Range selectedRange() const { return selection_; }
  // A range beyond the text is clamped to it, not rejected.
  void setSelectedRange(Range r);
  // Whether the clear button shows now (by its mode, the editing state and a non-empty text).
  bool isClearButtonVisible() const;
  // Taps the clear button: asks textFieldShouldClear, then empties the text.
  bool clear();

  // Layout rectangles (override points).
  virtual Rect borderRectForBounds(const Rect& bounds) const { return bounds; }
  virtual Rect textRectForBounds(const Rect& bounds) const;
  // Follows textRectForBounds unless overridden, so overriding that one moves the placeholder and
  // the editing text too.
  virtual Rect placeholderRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
  virtual Rect editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
  // Used for the touch area and for narrowing the text, so an override affects both.
  virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
  virtual Rect leftViewRectForBounds(const Rect& bounds) const;
  virtual Rect rightViewRectForBounds(const Rect& bounds) const;
  // Override points of drawing.
  virtual void drawTextInRect(const Rect& rect);
  virtual void drawPlaceholderInRect(const Rect& rect);
  void drawRect(const Rect& rect) override;
  bool drawsContent() const override { return true; }
  // What is drawn: the text (bullets when secure), or the placeholder when the text is empty.
  std::string displayedText() const;

  // Editing.
  bool canBecomeFirstResponder() const override;
  // True at once if already first responder, without repeating the begin events.
  bool becomeFirstResponder() override;
  bool canResignFirstResponder() const override;
  bool resignFirstResponder() override;
  // Unlike resignFirstResponder, cannot be refused by the delegate.
  void forceResignFirstResponder() override;
  // TextInput.
  bool insertText(const std::string& text) override;
  // False when not editing, when the caret is at the start with nothing selected, or when the
  // delegate refuses.
  bool deleteBackward() override;
  void returnKeyPressed() override;
  // Replaces the marked range, or the selection if there is none. The selected range counts from
  // the start of the given text, not of the field's; empty text ends the composition.
  bool setMarkedText(const std::string& text, Range selectedRange) override;
  bool unmarkText() override;
  std::optional<Range> markedTextRange() const override { return marked_; }

  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override;
  void touchesEnded(const TouchList& touches, const Event* event) override;

 private:
  // Replaces a range as the keyboard does (asking the delegate); the marked range and selection
  // after it default to none and the caret after the replacement.
  bool replace(Range range, const std::string& with, std::optional<Range> marked = std::nullopt,
               std::optional<Range> selection = std::nullopt);
  // The answer for side views and clear button alike, from the mode and editing_ alone.
  bool showsByMode(TextFieldViewMode mode) const;
  // Requests redraw and layout before it notifies, so handlers run with the update already
  // pending.
  void textChanged();

  std::string text_;
  // When set, text_ holds the same string. Accepted edits, clear and setText reset it.
  std::optional<AttributedString> attributedText_;
  std::string placeholder_;
  std::optional<AttributedString> attributedPlaceholder_;
  Font font_ = Font::system(17);
  Color textColor_ = Color::blackColor();
  TextAlignment alignment_ = TextAlignment::Natural;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  ImagePtr background_, disabledBackground_;
  bool clearsOnBeginEditing_ = false;
  bool adjustsFontSize_ = false;
  double minimumFontSize_ = 0;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
  // The left and right views are also subviews; the two input views are only held here.
  std::shared_ptr<View> leftView_, rightView_, inputView_, inputAccessoryView_;
  TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
  TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
  TextInputTraits traits_;
  std::weak_ptr<TextFieldDelegate> delegate_;
  // Turned on after the responder change succeeds and off after it is given up; it drives the view
  // modes.
  bool editing_ = false;
  // True while forceResignFirstResponder runs, to turn away a nested resign.
  bool resigning_ = false;
  // Must stay within text_; methods that replace the text set it again.
  Range selection_;
  // The composition in progress, or none. Its range refers to text_, so it is reset or replaced
  // when an edit changes the text.
  std::optional<Range> marked_;
};

}  // namespace kit
