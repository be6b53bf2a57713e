/*
 * Runs a one-line editor: it keeps the text, selection and marked range, works out the layout
 * rectangles, draws, and takes and gives up first responder. insertText, deleteBackward,
 * setMarkedText and unmarkText meet in replace, which asks the delegate, updates the state and
 * finishes in textChanged. setText and setAttributedText write the same state directly, with no
 * question and no event. becomeFirstResponder turns editing_ on, and inserting, deleting or
 * setting marked text is refused before that; forceResignFirstResponder turns it off again.
 */
#include "kit/controls/TextField.h"

#include <algorithm>
#include <cmath>

#include "kit/controls/Keyboard.h"
#include "kit/core/Notification.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Touch.h"

namespace kit {

TextField::TextField() {
  setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
}

// Replaces the text without asking the delegate or sending a change event. The attributed text and
// the marked range belong to the old text, so both are dropped, and the caret goes to the end.
void TextField::setText(const std::string& text) {
  text_ = text;
  attributedText_.reset();
  marked_.reset();
  selection_ = {text::length(text_), 0};
  setNeedsDisplay();
}

void TextField::setAttributedText(std::optional<AttributedString> text) {
  text_ = text ? text->string() : std::string();
  attributedText_ = std::move(text);
  marked_.reset();
  selection_ = {text::length(text_), 0};
  setNeedsDisplay();
}

// Drops the attributed placeholder, which drawPlaceholderInRect would otherwise go on preferring
// to this plain one.
void TextField::setPlaceholder(const std::string& p) {
  placeholder_ = p;
  attributedPlaceholder_.reset();
  setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::optional<AttributedString> p) {
  placeholder_ = p ? p->string() : std::string();
  attributedPlaceholder_ = std::move(p);
  setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> v) {
  if (leftView_) leftView_->removeFromSuperview();
  leftView_ = std::move(v);
  if (leftView_) addSubview(leftView_);
  setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> v) {
  if (rightView_) rightView_->removeFromSuperview();
  rightView_ = std::move(v);
  if (rightView_) addSubview(rightView_);
  setNeedsLayout();
}

void TextField::setSelectedRange(Range r) {
  selection_ = clampedTextRange(text_, r);
}

bool TextField::showsByMode(TextFieldViewMode mode) const {
  switch (mode) {
    case TextFieldViewMode::Never:
      return false;
    case TextFieldViewMode::WhileEditing:
      return editing_;
    case TextFieldViewMode::UnlessEditing:
      return !editing_;
    case TextFieldViewMode::Always:
      return true;
  }
  // Reached only for a mode outside the enumerators, such as one cast from an integer.
  return false;
}

bool TextField::isClearButtonVisible() const {
  return !text_.empty() && showsByMode(clearButtonMode_);
}

// --- geometry

namespace {
double borderInset(TextBorderStyle s) {
  switch (s) {
    case TextBorderStyle::None:
      return 0;
    case TextBorderStyle::RoundedRect:
      return 7;
    default:
      return 4;
  }
}
constexpr double kClearButtonSize = 19;
}  // namespace

// Takes the size from the view's own frame and centres it vertically at the left edge.
// layoutSubviews writes the result back, so layout moves the view but keeps its size.
Rect TextField::leftViewRectForBounds(const Rect& b) const {
  if (!leftView_) return {};
  Size s = leftView_->frame().size;
  return {b.x(), b.y() + (b.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::rightViewRectForBounds(const Rect& b) const {
  if (!rightView_) return {};
  Size s = rightView_->frame().size;
  return {b.maxX() - s.width, b.y() + (b.height() - s.height) / 2, s.width, s.height};
}

// Sits 2 points left of the border inset, or of the right view when that shows. With rounded
// borders, no right view and bounds of 200 × 30, the right limit is 193 and the button is at x =
// 172, y = 5.5. Visibility is not checked here; callers do that.
Rect TextField::clearButtonRectForBounds(const Rect& b) const {
  double right = b.maxX() - borderInset(borderStyle_);
  if (rightView_ && showsByMode(rightViewMode_)) right = rightViewRectForBounds(b).minX();
  return {right - kClearButtonSize - 2, b.y() + (b.height() - kClearButtonSize) / 2, kClearButtonSize,
          kClearButtonSize};
}

// Starts from the border inset and narrows for each side view and clear button that shows now. For
// the 200 × 30 rounded field with its clear button visible this gives x = 7, y = 2, width 165,
// height 26. Width and height stop at zero when the bounds are too small.
Rect TextField::textRectForBounds(const Rect& b) const {
  double inset = borderInset(borderStyle_);
  double left = b.minX() + inset, right = b.maxX() - inset;
  if (leftView_ && showsByMode(leftViewMode_)) left = std::max(left, leftViewRectForBounds(b).maxX());
  if (rightView_ && showsByMode(rightViewMode_)) right = std::min(right, rightViewRectForBounds(b).minX());
  if (isClearButtonVisible()) right = std::min(right, clearButtonRectForBounds(b).minX());
  double vInset = borderStyle_ == TextBorderStyle::None ? 0 : 2;
  return {left, b.minY() + vInset, std::max(0.0, right - left), std::max(0.0, b.height() - 2 * vInset)};
}

void TextField::layoutSubviews() {
  Rect b = bounds();
  if (leftView_) {
    leftView_->setFrame(leftViewRectForBounds(b));
    leftView_->setHidden(!showsByMode(leftViewMode_));
  }
  if (rightView_) {
    rightView_->setFrame(rightViewRectForBounds(b));
    rightView_->setHidden(!showsByMode(rightViewMode_));
  }
}

// The offered size is ignored. With neither text nor placeholder, "W" is measured so that the
// height still fits a line of the font, while the width counts as zero.
Size TextField::sizeThatFits(Size) const {
  const std::string& sample = text_.empty() ? placeholder_ : text_;
  TextLayoutOptions o;
  o.numberOfLines = 1;
  auto m = TextMeasurer::current().measure(sample.empty() ? std::string("W") : sample, font_, o);
  double inset = borderInset(borderStyle_);
  double w = sample.empty() ? 0 : std::ceil(m.size.width);
  double h = std::ceil(m.size.height) + (borderStyle_ == TextBorderStyle::RoundedRect ? 10 : 4);
  if (leftView_ && showsByMode(leftViewMode_)) w += leftView_->frame().width();
  if (rightView_ && showsByMode(rightViewMode_)) w += rightView_->frame().width();
  return {w + 2 * inset, h};
}

// --- drawing

std::string TextField::displayedText() const {
  if (text_.empty()) return placeholder_;
  if (!traits_.secureTextEntry) return text_;
  std::string dots;
  // One bullet per code point, not per UTF-16 unit, so a character outside the basic plane shows
  // as a single bullet.
  for (int64_t i = 0, n = static_cast<int64_t>(text::toUtf32(text_).size()); i < n; ++i) dots += "\u2022";
  return dots;
}

void TextField::drawRect(const Rect&) {
  auto* gc = GraphicsContext::current();
  if (!gc) return;
  Rect b = bounds();
  // A disabled field falls back to the normal background when it has no disabled one. Either image
  // takes the place of the drawn border.
  const ImagePtr& bg = !isEnabled() && disabledBackground_ ? disabledBackground_ : background_;
  if (bg) gc->drawImage(*bg, borderRectForBounds(b));
  if (borderStyle_ == TextBorderStyle::RoundedRect && !bg) {
    gc->save();
    gc->setStrokeColor(Color::white(0.8));
    gc->setLineWidth(0.5);
    // The inset is half the line width, which keeps the whole stroke inside the bounds.
    gc->strokePath(Path::roundedRect(b.insetBy(0.25, 0.25), 5));
    gc->restore();
  } else if ((borderStyle_ == TextBorderStyle::Line || borderStyle_ == TextBorderStyle::Bezel) && !bg) {
    gc->save();
    gc->setStrokeColor(Color::darkGrayColor());
    gc->strokeRect(b.insetBy(0.5, 0.5));
    gc->restore();
  }
  if (text_.empty()) {
    if (!placeholder_.empty()) drawPlaceholderInRect(placeholderRectForBounds(b));
  } else {
    drawTextInRect(editing_ ? editingRectForBounds(b) : textRectForBounds(b));
  }
}

namespace {
// Draws one clipped line centred vertically in the rectangle. A line measured 21 high in a
// rectangle of 26 starts 2.5 below its top; a taller line is held to the rectangle's height.
void drawLine(const AttributedString& text, const Rect& rect, const Font& font, TextAlignment alignment) {
  auto* gc = GraphicsContext::current();
  if (!gc) return;
  TextLayoutOptions o;
  o.numberOfLines = 1;
  o.alignment = alignment;
  o.lineBreakMode = LineBreakMode::Clip;
  auto m = TextMeasurer::current().measure(text, font, o);
  double h = std::min(rect.height(), std::ceil(m.size.height));
  o.maxSize = {rect.width(), h};
  gc->drawText(text, {rect.x(), rect.y() + (rect.height() - h) / 2, rect.width(), h}, font, o);
}
}  // namespace

// Attributed text is drawn with its own attributes; the field's colour and font are applied to
// plain text. A secure field ignores the attributed text, which would reveal the characters, and
// skips the underline, because the marked range counts units of the real text and not of the
// bullets.
void TextField::drawTextInRect(const Rect& rect) {
  TextAttributes a;
  a.foregroundColor = textColor_;
  a.font = font_;
  AttributedString s =
      attributedText_ && !traits_.secureTextEntry ? *attributedText_ : AttributedString(displayedText(), a);
  if (!traits_.secureTextEntry) s = withMarkedUnderline(std::move(s), marked_);
  drawLine(s, rect, font_, alignment_);
}

void TextField::drawPlaceholderInRect(const Rect& rect) {
  TextAttributes a;
  a.foregroundColor = Color::white(0.7);
  a.font = font_;
  drawLine(attributedPlaceholder_ ? *attributedPlaceholder_ : AttributedString(placeholder_, a), rect, font_,
           alignment_);
}

// --- editing

bool TextField::canBecomeFirstResponder() const {
  return isEnabled() && isUserInteractionEnabled();
}

bool TextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  // Delegate calls and event handlers below may release the field, so a reference is held until
  // the method returns.
  auto keep = self<TextField>();
  if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
  // Tells the keyboard, before the responder changes, whether another text input is first
  // responder now. The flag is taken back if the change fails.
  Keyboard::shared().setHandoff(dynamic_cast<TextInput*>(currentFirstResponder().get()) != nullptr);
  if (!Responder::becomeFirstResponder()) {
    Keyboard::shared().setHandoff(false);
    return false;
  }
  editing_ = true;
  // This emptying neither asks textFieldShouldClear nor sends a change event.
  if (clearsOnBeginEditing_ && !text_.empty()) {
    text_.clear();
    attributedText_.reset();
  }
  selection_ = {text::length(text_), 0};
  setNeedsLayout();
  setNeedsDisplay();
  if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(ControlEventEditingDidBegin);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, keep, this);
  Keyboard::shared().textInputDidBegin();
  return true;
}

// The delegate's veto is applied in resignFirstResponder, not here.
bool TextField::canResignFirstResponder() const {
  return true;
}

bool TextField::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  // While forceResignFirstResponder is running its callbacks, a further request to resign is
  // refused, so the delegate is not asked again and the ending does not start twice.
  if (resigning_) return false;
  auto keep = self<TextField>();
  if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
  forceResignFirstResponder();
  return true;
}

// Ends editing without asking textFieldShouldEndEditing; resignFirstResponder asks first and then
// comes here. The composition is committed before the responder changes, so its change events
// precede the end events. By the time the delegate hears of the end, editing_ is already false.
void TextField::forceResignFirstResponder() {
  if (!isFirstResponder()) return;
  auto keep = self<TextField>();
  resigning_ = true;
  // Ending editing commits a composition; one whose commit the delegate refuses ends with the text
  // as it stands.
  if (marked_ && !unmarkText()) marked_.reset();
  Responder::forceResignFirstResponder();
  editing_ = false;
  setNeedsLayout();
  setNeedsDisplay();
  if (auto d = delegate()) d->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(ControlEventEditingDidEnd);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, keep, this);
  Keyboard::shared().textInputDidEnd();
  resigning_ = false;
}

// The delegate is asked before anything is touched, so a refusal leaves text, selection and marked
// range as they were. An accepted change drops the attributed text, whose attributes no longer
// match the new string.
bool TextField::replace(Range range, const std::string& with, std::optional<Range> marked,
                        std::optional<Range> selection) {
  auto keep = self<TextField>();
  if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, with)) return false;
  text_ = text::replace(text_, range, with);
  attributedText_.reset();
  marked_ = marked;
  // Without a given selection the caret lands after the inserted text: replacing {2, 3} with "ab"
  // puts it at 4.
  selection_ = selection ? *selection : Range{range.location + text::length(with), 0};
  textChanged();
  return true;
}

bool TextField::setMarkedText(const std::string& text, Range selectedRange) {
  if (!editing_) return false;
  auto step = markedTextStep(marked_, selection_, text, selectedRange);
  return replace(step.replaced, text, step.marked, step.selection);
}

// Commits the composition by replacing the marked range with its own text. The characters stay the
// same, but the delegate is asked, the mark goes and the change event is sent. False means the
// delegate refused and the mark remains.
bool TextField::unmarkText() {
  if (!marked_) return true;
  Range m = *marked_;
  return replace(m, text::substring(text_, m));
}

void TextField::textChanged() {
  setNeedsDisplay();
  setNeedsLayout();
  sendActionsForControlEvents(ControlEventEditingChanged);
  NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, self<TextField>(), this);
}

bool TextField::insertText(const std::string& text) {
  if (!editing_) return false;
  // During a composition the typed text replaces the whole marked range, not just the selection
  // inside it.
  return replace(marked_ ? *marked_ : selection_, text);
}

bool TextField::deleteBackward() {
  if (!editing_) return false;
  auto r = backwardDeletionRange(text_, selection_);
  return r && replace(*r, "");
}

// The delegate can stop the key by returning false. Otherwise the exit event is sent, and the
// field resigns only if a target was registered for that event.
void TextField::returnKeyPressed() {
  if (traits_.enablesReturnKeyAutomatically && text_.empty()) return;
  auto keep = self<TextField>();
  bool ok = true;
  if (auto d = delegate()) ok = d->textFieldShouldReturn(*this);
  if (!ok) return;
  // Counted before sending, so a handler that adds or removes targets does not change the
  // decision.
  bool exits = targetCountForEvents(ControlEventEditingDidEndOnExit) > 0;
  sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
  if (exits) resignFirstResponder();
}

// The delegate is asked even when the text is already empty; in that case the result is true and
// no change event is sent.
bool TextField::clear() {
  auto keep = self<TextField>();
  if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
  if (text_.empty()) return true;
  text_.clear();
  attributedText_.reset();
  marked_.reset();
  selection_ = {0, 0};
  textChanged();
  return true;
}

void TextField::touchesEnded(const TouchList& touches, const Event* event) {
  auto keep = self<TextField>();
  Control::touchesEnded(touches, event);
  if (touches.empty() || !isEnabled()) return;
  Point p = touches.front()->locationInView(this);
  if (!pointInside(p, event)) return;
  // The 19 point button accepts touches 6 points beyond each edge, an area of 31 × 31.
  if (isClearButtonVisible() && clearButtonRectForBounds(bounds()).insetBy(-6, -6).contains(p)) {
    // Editing begins first, then the text is cleared; clear does not depend on whether the field
    // became first responder.
    if (!editing_) becomeFirstResponder();
    clear();
    return;
  }
  if (!editing_) becomeFirstResponder();
}

}  // namespace kit
