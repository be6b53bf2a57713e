/*
 * Adds a length limit and a closing return key to the placeholder text view. Each text change
 * arrives as a notification and ends in one of two callbacks: limit reached, or new length. The
 * view is its own delegate, which is how it sees the return key before the text changes.
 */
#include "ui/controls/VZCameraBasetTextView.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/text/Text.h"

void VZCameraBasetTextView::initWithFrame(const kit::Rect& frame) {
  VZBasetTextView::initWithFrame(frame);
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  auto weak = weakSelf<VZCameraBasetTextView>();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kit::kTextViewTextDidChangeNotification,
      [weak](const kit::Notification& n) {
        if (auto self = weak.lock()) self->textDidChange(&n);
      },
      this);
  // The return key handling depends on this, so an owner that sets another delegate loses it.
  setDelegate(std::weak_ptr<kit::TextViewDelegate>(self<VZCameraBasetTextView>()));
  setPlaceholderColor(colorWithHex(0xCCCCCC));
}

void VZCameraBasetTextView::setText(const std::optional<std::string>& text) {
  if ((text && !text->empty()) || isFirstResponder()) {
    kit::TextView::setText(text.value_or(""));
  } else {
    kit::TextView::setText(placeholder());
  }
  // Goes straight to the base setter, which leaves the remembered real text colour untouched.
  kit::TextView::setTextColor(isPlaceholderShowing() ? placeholderColor() : realTextColor());
}

void VZCameraBasetTextView::textDidChange(const kit::Notification*) {
  // A showing placeholder reads as empty here and counts as length 0.
  const std::string current = text();
  const int64_t length = kit::text::length(current);
  // Compared as unsigned: a negative limit never cuts.
  if (static_cast<uint64_t>(length) >= static_cast<uint64_t>(maxLenth_) && !markedTextRange()) {
    // With a limit of 10, the tenth unit already leads here and the text stays whole; a paste
    // making 14 is cut back to 10.
    setText(kit::text::prefix(current, maxLenth_));
    if (textDidBeyondMaxLength_) textDidBeyondMaxLength_();
    return;
  }
  if (textDidChangeWithLength_) textDidChangeWithLength_(kit::text::length(text()));
}

bool VZCameraBasetTextView::shouldChangeTextInRange(kit::TextView& textView, kit::Range,
                                                    const std::string& replacement) {
  // Only a replacement that is exactly one line break counts as the return key; refusing it keeps
  // the break out of the text.
  if (replacement != "\n") return true;
  textView.resignFirstResponder();
  return false;
}
