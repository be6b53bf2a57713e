/*
 * Keeps a hint and the user's text in one and the same text store, telling them apart by comparing
 * the held text with the placeholder. Notifications of the view's own editing drive it: the hint
 * leaves when editing begins, returns when editing ends with nothing typed, and each change is
 * checked against the length limit. Changes of the held text go through showHeld, so that the
 * colour follows.
 */
#include "publish/VZCameraBasetTextView.h"

#include "kit/core/Notification.h"
#include "kit/text/Text.h"

VZCameraBasetTextView::~VZCameraBasetTextView() {
  // The registered handlers capture this view by plain pointer, so they must not outlive it.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZCameraBasetTextView::initWithFrame(const kit::Rect& frame) {
  kit::TextView::initWithFrame(frame);
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  auto& centre = kit::NotificationCenter::defaultCenter();
  centre.addObserver(
      this, kit::kTextViewTextDidBeginEditingNotification, [this](const kit::Notification& n) { beginEditing(&n); },
      this);
  centre.addObserver(
      this, kit::kTextViewTextDidEndEditingNotification, [this](const kit::Notification& n) { endEditing(&n); }, this);
  centre.addObserver(
      this, kit::kTextViewTextDidChangeNotification, [this](const kit::Notification& n) { textDidChange(&n); }, this);
  // The view is its own delegate; giving it another one takes the return key handling below out of
  // use.
  setDelegate(weakSelf<VZCameraBasetTextView>());
}

std::string VZCameraBasetTextView::text() const {
  return placeholderShown() ? std::string() : realText();
}

void VZCameraBasetTextView::showHeld(const std::string& held) {
  // The text goes in first, because placeholderShown looks at the held text to choose the colour.
  kit::TextView::setText(held);
  const bool hint = placeholderShown();
  kit::TextView::setTextColor(hint ? placeholderColor_ : realTextColor_.value_or(kit::Color::blackColor()));
}

void VZCameraBasetTextView::setText(const std::optional<std::string>& text) {
  // While editing, an empty text stays empty, so that the hint does not appear under the cursor.
  if ((text && !text->empty()) || isFirstResponder()) {
    showHeld(text.value_or(""));
  } else {
    showHeld(placeholder_);
  }
}

void VZCameraBasetTextView::setPlaceholder(const std::string& placeholder) {
  // Asked before the new placeholder is stored: afterwards the old hint would no longer match and
  // would pass for the user's text.
  const bool oldShown = placeholderShown() && !isFirstResponder();
  placeholder_ = placeholder;
  if (oldShown) showHeld(placeholder_);
  endEditing(static_cast<const kit::Notification*>(nullptr));
}

void VZCameraBasetTextView::setPlaceholderColor(const kit::Color& colour) {
  placeholderColor_ = colour;
  if (placeholderShown()) kit::TextView::setTextColor(colour);
}

void VZCameraBasetTextView::beginEditing(const kit::Notification* /*notification*/) {
  if (placeholderShown()) showHeld("");
}

void VZCameraBasetTextView::endEditing(const kit::Notification* /*notification*/) {
  // Tests the real text, so a hint already in place is left alone.
  if (realText().empty()) showHeld(placeholder_);
}

void VZCameraBasetTextView::textDidChange(const kit::Notification* /*notification*/) {
  const int64_t length = kit::text::length(text());
  // Reaching the limit is enough: with a limit of 5, both "abcde" and "abcdef" end as "abcde" and
  // run the block. Marked text is still being composed by the input method, and cutting it would
  // disturb the composition, so the check waits until it is committed. A negative limit turns into
  // a huge unsigned number that no text reaches.
  if (static_cast<uint64_t>(length) >= static_cast<uint64_t>(maxLenth_) && !markedTextRange()) {
    setText(kit::text::prefix(text(), maxLenth_));
    if (textDidBeyondMaxLength_) textDidBeyondMaxLength_();
  }
}

bool VZCameraBasetTextView::shouldChangeTextInRange(kit::TextView& view, kit::Range /*range*/,
                                                    const std::string& replacement) {
  if (replacement == "\n") {
    view.resignFirstResponder();
    return false;
  }
  return true;
}
