/*
 * Fills in the dialog form of an alert: it numbers the buttons, makes the text fields, stacks
 * everything in a box of fixed width and passes the alert's stages on to a delegate. The delegate
 * is held weakly and locked at each use, so once it is gone the hooks do nothing. The style should
 * be chosen before showing, because fields are placed only when the box is built.
 */
#include "kit/controls/AlertView.h"

#include <algorithm>
#include <cmath>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"

namespace kit {

void AlertView::initWithTitle(const std::string& title, const std::string& message,
                              std::weak_ptr<AlertViewDelegate> delegate,
                              const std::optional<std::string>& cancelButtonTitle,
                              const std::vector<std::string>& otherButtonTitles) {
  setTitle(title);
  setMessage(message);
  delegate_ = std::move(delegate);
  // Indexes follow the order of adding: on a fresh alert, a cancel title and two others get 0, 1
  // and 2; without a cancel title the others start at 0.
  if (cancelButtonTitle) addButtonWithTitle(*cancelButtonTitle, AlertActionStyle::Cancel);
  for (const auto& t : otherButtonTitles) addButtonWithTitle(t);
}

void AlertView::setAlertViewStyle(AlertViewStyle s) {
  style_ = s;
  // Old fields are dropped with whatever was typed in them. The login style makes two, of which
  // only the second hides its text.
  fields_.clear();
  int count = s == AlertViewStyle::Default ? 0 : (s == AlertViewStyle::LoginAndPasswordInput ? 2 : 1);
  for (int i = 0; i < count; ++i) {
    auto f = make<TextField>();
    f->initWithFrame({});
    f->setFont(Font::system(13));
    f->setBorderStyle(TextBorderStyle::Line);
    bool secure = s == AlertViewStyle::SecureTextInput || (s == AlertViewStyle::LoginAndPasswordInput && i == 1);
    f->setSecureTextEntry(secure);
    fields_.push_back(f);
  }
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(long index) const {
  if (index < 0 || index >= static_cast<long>(fields_.size())) return nullptr;
  return fields_[static_cast<size_t>(index)];
}

long AlertView::firstOtherButtonIndex() const {
  for (long i = 0; i < numberOfButtons(); ++i)
    if (i != cancelButtonIndex()) return i;
  return -1;
}

void AlertView::show() {
  present();
}

void AlertView::buildBox() {
  constexpr double kWidth = 270, kPad = 16, kButtonHeight = 44, kFieldHeight = 25;
  // y is the running bottom edge. A title 20 high and a message 16 high, without fields, give 20,
  // then 44, then 60, and 80 after the lower margin; a row of buttons ends the box at 124.
  double y = title().empty() && message().empty() ? 0 : 20;
  double inner = kWidth - 2 * kPad;
  if (!title().empty()) {
    Size s = titleLabel_->sizeThatFits({inner, 0});
    titleLabel_->setFrame({kPad, y, inner, s.height});
    y += s.height + 4;
  }
  titleLabel_->setHidden(title().empty());
  if (!message().empty()) {
    Size s = messageLabel_->sizeThatFits({inner, 0});
    messageLabel_->setFrame({kPad, y, inner, s.height});
    y += s.height;
  }
  messageLabel_->setHidden(message().empty());
  if (!fields_.empty()) y += 12;
  for (auto& f : fields_) {
    f->setFrame({kPad, y, inner, kFieldHeight});
    box_->addSubview(f);
    y += kFieldHeight;
  }
  if (y > 0) y += 20;
  // Two buttons side by side (the cancel button on the left); otherwise one per row, the cancel
  // button last.
  auto& views = buttonViews();
  if (views.size() == 2) {
    // Only a cancel button at index 1 swaps the pair; without a cancel button, index 0 goes left.
    long left = cancelButtonIndex() == 1 ? 1 : 0;
    views[static_cast<size_t>(left)]->setFrame({0, y, kWidth / 2, kButtonHeight});
    views[static_cast<size_t>(1 - left)]->setFrame({kWidth / 2, y, kWidth / 2, kButtonHeight});
    y += kButtonHeight;
  } else {
    for (size_t i = 0; i < views.size(); ++i) {
      if (static_cast<long>(i) == cancelButtonIndex()) continue;
      views[i]->setFrame({0, y, kWidth, kButtonHeight});
      y += kButtonHeight;
    }
    // With no cancel button the index is -1, the lookup gives null and no last row is added.
    if (auto c = buttonViewAtIndex(cancelButtonIndex())) {
      c->setFrame({0, y, kWidth, kButtonHeight});
      y += kButtonHeight;
    }
  }
  Rect b = bounds();
  // Rounding keeps the box on whole coordinates: 270 × 124 in 320 × 480 lands at (25, 178).
  box_->setFrame({std::round((b.width() - kWidth) / 2), std::round((b.height() - y) / 2), kWidth, y});
  // The delegate is asked once per showing, and only when there are fields; this code does not ask
  // again as text changes.
  if (auto d = delegate(); d && !fields_.empty()) {
    if (auto first = buttonViewAtIndex(firstOtherButtonIndex()))
      first->setEnabled(d->alertViewShouldEnableFirstOtherButton(*this));
  }
}

bool AlertView::staysOpenAfterClick(long index) const {
  return buttonStyleAtIndex(index) == AlertActionStyle::Destructive;
}

void AlertView::willPresent() {
  if (auto d = delegate()) d->willPresentAlertView(*this);
}

void AlertView::didPresent() {
  // Focus is taken here because the window is already up, and before the delegate hears of it.
  if (!fields_.empty()) fields_.front()->becomeFirstResponder();
  if (auto d = delegate()) d->didPresentAlertView(*this);
}

void AlertView::clicked(long index) {
  if (auto d = delegate()) d->clickedButtonAtIndex(*this, index);
}

void AlertView::willDismiss(long index) {
  if (auto d = delegate()) d->willDismissWithButtonIndex(*this, index);
}

void AlertView::didDismiss(long index) {
  if (auto d = delegate()) d->didDismissWithButtonIndex(*this, index);
}

}  // namespace kit
