/*
 * Keeps a placeholder inside the text view's own text and tells the two apart by comparing the
 * held text with it. Notifications for the start and end of editing take the placeholder out and
 * put it back. Two colours are remembered, so each switch can restore the right one.
 */
#include "ui/controls/VZBasetTextView.h"

#include "foundation/views/UIColor+Hex.h"

VZBasetTextView::~VZBasetTextView() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZBasetTextView::initWithFrame(const kit::Rect& frame) {
  TextView::initWithFrame(frame);
  createModel();
}

void VZBasetTextView::createModel() {
  // The callbacks hold the view weakly, so being registered does not keep it alive.
  auto weak = weakSelf<VZBasetTextView>();
  auto& center = kit::NotificationCenter::defaultCenter();
  center.addObserver(
      this, kit::kTextViewTextDidBeginEditingNotification,
      [weak](const kit::Notification& n) {
        if (auto self = weak.lock()) self->beginEditing(&n);
      },
      this);
  center.addObserver(
      this, kit::kTextViewTextDidEndEditingNotification,
      [weak](const kit::Notification& n) {
        if (auto self = weak.lock()) self->endEditing(&n);
      },
      this);
  // Taken before any placeholder colour is applied, so this is the view's ordinary text colour.
  realTextColor_ = kit::TextView::textColor();
  placeholderColor_ = colorWithHex(0xBCBCC2);
}

std::string VZBasetTextView::text() const {
  return isPlaceholderShowing() ? std::string() : kit::TextView::text();
}

void VZBasetTextView::setText(const std::optional<std::string>& text) {
  // During editing an empty text stays empty, so the placeholder does not land under the cursor.
  if ((text && !text->empty()) || isFirstResponder()) {
    kit::TextView::setText(text.value_or(""));
  } else {
    kit::TextView::setText(placeholder_);
  }
  setTextColor(!text || *text == placeholder_ ? placeholderColor_ : realTextColor_);
}

void VZBasetTextView::setTextColor(kit::Color color) {
  if (isPlaceholderShowing()) {
    if (color == placeholderColor_) {
      kit::TextView::setTextColor(color);
    } else {
      // Only remembered for now: the placeholder keeps its colour, and beginEditing applies this
      // one.
      realTextColor_ = color;
    }
  } else {
    realTextColor_ = color;
    kit::TextView::setTextColor(color);
  }
}

void VZBasetTextView::setPlaceholderColor(kit::Color color) {
  placeholderColor_ = color;
  if (isPlaceholderShowing()) kit::TextView::setTextColor(color);
}

void VZBasetTextView::setPlaceholder(const std::string& placeholder) {
  // Decided while placeholder_ still has its old value, as the comparison would fail after the
  // assignment.
  const bool replace = isPlaceholderShowing() && !isFirstResponder();
  if (replace) setText(placeholder);
  placeholder_ = placeholder;
  // The new placeholder is shown in the placeholder's colour, not the real text's.
  if (replace) kit::TextView::setTextColor(placeholderColor_);
  endEditing(nullptr);
}

void VZBasetTextView::beginEditing(const kit::Notification*) {
  if (!isPlaceholderShowing()) return;
  // The placeholder must go before the colour is set, since setTextColor only stores a real colour
  // while the placeholder shows.
  kit::TextView::setText("");
  setTextColor(realTextColor_);
}

void VZBasetTextView::endEditing(const kit::Notification*) {
  // Asks the base class, because this class's text() is also empty when the placeholder is held.
  if (!kit::TextView::text().empty()) return;
  kit::TextView::setText(placeholder_);
  // With the placeholder already in place, this colour is applied without overwriting
  // realTextColor_.
  setTextColor(placeholderColor_);
}
