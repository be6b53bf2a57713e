/*
 * Edits multi-line text inside a scroll view and draws it. Insertion, deletion and composition
 * steps from the keyboard converge on replace(), which asks the delegate, swaps the text, sets the
 * marked range and selection, and announces the change; setText() and setAttributedText() write
 * the same fields without asking or announcing. A change of text, font, inset, padding or width
 * ends in updateContentSize(), so the scrollable size tracks the layout. Editing begins and ends
 * with first-responder status, and editing_ gates what the keyboard may insert, compose or delete.
 */
#include "kit/controls/TextView.h"

#include <algorithm>
#include <cmath>

#include "kit/controls/Keyboard.h"
#include "kit/core/Notification.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Touch.h"

namespace kit {

TextView::TextView() {
  setContentMode(ContentMode::Redraw);
}

void TextView::initWithFrame(const Rect& frame) {
  ScrollView::initWithFrame(frame);
  updateContentSize();
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> d) {
  textDelegate_ = d;
  // lock() yields a shared pointer that converts to the base type; an expired delegate leaves the
  // scroll view with an empty one. Both references are weak, so the view doesn't keep its delegate
  // alive.
  ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void TextView::setText(const std::string& text) {
  text_ = text;
  // Drawing and measuring prefer attributedText_, so leaving it set would go on showing the old
  // string.
  attributedText_.reset();
  marked_.reset();
  selection_ = {text::length(text_), 0};
  updateContentSize();
  setNeedsDisplay();
}

void TextView::setAttributedText(std::optional<AttributedString> text) {
  text_ = text ? text->string() : std::string();
  attributedText_ = std::move(text);
  marked_.reset();
  selection_ = {text::length(text_), 0};
  updateContentSize();
  setNeedsDisplay();
}

void TextView::setFont(const Font& f) {
  font_ = f;
  updateContentSize();
  setNeedsDisplay();
}

void TextView::setEditable(bool e) {
  editable_ = e;
  if (!e && editing_) resignFirstResponder();
}

void TextView::setTextContainerInset(EdgeInsets i) {
  textContainerInset_ = i;
  updateContentSize();
}

void TextView::setLineFragmentPadding(double p) {
  lineFragmentPadding_ = p;
  updateContentSize();
}

void TextView::setSelectedRange(Range r) {
  selection_ = clampedTextRange(text_, r);
  if (auto d = delegate()) d->textViewDidChangeSelection(*this);
}

Size TextView::sizeThatFits(Size size) const {
  // A width of zero or less means the view's present width; the height passed in is ignored.
  double width = size.width > 0 ? size.width : bounds().width();
  // At width 320 with the default insets and padding the lines get 320 - 0 - 0 - 2 * 5 = 310.
  double inner = width - textContainerInset_.left - textContainerInset_.right - 2 * lineFragmentPadding_;
  TextLayoutOptions o;
  // The floor of 1 keeps the line width positive when insets and padding exceed the view's width,
  // as before its first layout.
  o.maxSize = {std::max(1.0, inner), 0};
  AttributedString s = attributedText_ ? *attributedText_ : AttributedString(text_);
  // Empty text is measured as one letter, so an empty view keeps the height of a line.
  auto m = TextMeasurer::current().measure(text_.empty() ? AttributedString("W") : s, font_, o);
  // A measured height of 28.6 with the default insets gives 29 + 8 + 8 = 45.
  double h = std::ceil(m.size.height) + textContainerInset_.top + textContainerInset_.bottom;
  return {width, h};
}

void TextView::updateContentSize() {
  setContentSize(sizeThatFits({bounds().width(), 0}));
}

void TextView::boundsSizeDidChange(const Size& old) {
  ScrollView::boundsSizeDidChange(old);
  // Line breaks depend on the width alone, so a change of height needs no new measuring.
  if (old.width != bounds().width()) updateContentSize();
}

void TextView::drawRect(const Rect&) {
  auto* gc = GraphicsContext::current();
  if (!gc || text_.empty()) return;
  double x = textContainerInset_.left + lineFragmentPadding_;
  // Must match the line width sizeThatFits() measured with, or lines would break elsewhere than
  // the content height allows for: 320 - 5 - 0 - 5 = 310 by default.
  double w = contentSize().width - x - textContainerInset_.right - lineFragmentPadding_;
  TextAttributes a;
  a.font = font_;
  a.foregroundColor = textColor_;
  // The view's own colour goes into plain text only; an attributed string is drawn with the
  // attributes it brings.
  AttributedString s = withMarkedUnderline(attributedText_ ? *attributedText_ : AttributedString(text_, a), marked_);
  TextLayoutOptions o;
  o.maxSize = {w, 0};
  o.alignment = alignment_;
  gc->drawText(s, {x, textContainerInset_.top, w, contentSize().height}, font_, o);
}

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  // Holds the view through the callbacks below, which may drop the owner's last reference to it.
  auto keep = self<TextView>();
  if (editable_) {
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
  }
  // Asked before the responder changes, since afterwards the previous first responder could no
  // longer be inspected. A failed change takes the handoff back.
  Keyboard::shared().setHandoff(editable_ && dynamic_cast<TextInput*>(currentFirstResponder().get()) != nullptr);
  if (!Responder::becomeFirstResponder()) {
    Keyboard::shared().setHandoff(false);
    return false;
  }
  // A view that is selectable but not editable takes the focus without an editing session: no
  // callbacks, no notification, no keyboard.
  if (!editable_) return true;
  editing_ = true;
  selection_ = {text::length(text_), 0};
  if (auto d = delegate()) d->textViewDidBeginEditing(*this);
  NotificationCenter::defaultCenter().post(kTextViewTextDidBeginEditingNotification, keep, this);
  Keyboard::shared().textInputDidBegin();
  return true;
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  // A callback that resigns again while the ending is under way is turned away here, before the
  // delegate is asked a second time.
  if (resigning_) return false;
  auto keep = self<TextView>();
  if (editing_) {
    if (auto d = delegate(); d && !d->textViewShouldEndEditing(*this)) return false;
  }
  forceResignFirstResponder();
  return true;
}

void TextView::forceResignFirstResponder() {
  if (!isFirstResponder()) return;
  auto keep = self<TextView>();
  resigning_ = true;
  // Ending editing commits a composition; one whose commit the delegate refuses ends with the text
  // as it stands.
  if (marked_ && !unmarkText()) marked_.reset();
  Responder::forceResignFirstResponder();
  if (editing_) {
    // Cleared before the delegate and observers hear of the end, so isEditing() is already false
    // for them.
    editing_ = false;
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
    NotificationCenter::defaultCenter().post(kTextViewTextDidEndEditingNotification, keep, this);
    Keyboard::shared().textInputDidEnd();
  }
  resigning_ = false;
}

bool TextView::replace(Range range, const std::string& with, std::optional<Range> marked,
                       std::optional<Range> selection) {
  auto keep = self<TextView>();
  // Asked before anything is touched, so a refusal leaves text, selection and composition as they
  // were.
  if (auto d = delegate(); d && !d->shouldChangeTextInRange(*this, range, with)) return false;
  text_ = text::replace(text_, range, with);
  // The attributed string describes the old characters, so an edit drops it and the text is drawn
  // plain from here on.
  attributedText_.reset();
  marked_ = marked;
  // By default the caret follows the inserted text: replacing {1, 3} of "hello" with "i" gives
  // "hio" and the caret at 1 + 1 = 2.
  selection_ = selection ? *selection : Range{range.location + text::length(with), 0};
  updateContentSize();
  setNeedsDisplay();
  if (auto d = delegate()) d->textViewDidChange(*this);
  NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, keep, this);
  return true;
}

bool TextView::insertText(const std::string& text) {
  if (!editing_) return false;
  // During a composition, typed text takes the place of the marked text, and replace() ends the
  // composition by its default of no marked range.
  return replace(marked_ ? *marked_ : selection_, text);
}

bool TextView::setMarkedText(const std::string& text, Range selectedRange) {
  if (!editing_) return false;
  auto step = markedTextStep(marked_, selection_, text, selectedRange);
  return replace(step.replaced, text, step.marked, step.selection);
}

bool TextView::unmarkText() {
  if (!marked_) return true;
  Range m = *marked_;
  // Replaces the marked text with itself, so the commit is asked and announced like typing. A
  // marked range {2, 3} leaves the caret at 5.
  return replace(m, text::substring(text_, m));
}

bool TextView::deleteBackward() {
  if (!editing_) return false;
  auto r = backwardDeletionRange(text_, selection_);
  // False both when there is nothing to delete and when the delegate refuses.
  return r && replace(*r, "");
}

void TextView::returnKeyPressed() {
  insertText("\n");
}

void TextView::touchesEnded(const TouchList& touches, const Event* event) {
  ScrollView::touchesEnded(touches, event);
  // The end of a drag must not start editing, and neither must a finger lifted outside the view.
  if (touches.empty() || isDragging()) return;
  if (!isFirstResponder() && pointInside(touches.front()->locationInView(this), event)) becomeFirstResponder();
}

}  // namespace kit
