/*
 * Builds on Alert to give a sheet at the bottom of the screen. initWithTitle adds the buttons in
 * the order that fixes their indices, showInView presents the sheet, and buildBox stacks the title
 * and button rows with the cancel button set apart. The remaining overrides pass each stage on to
 * the delegate, which is held weakly and looked up anew each time, so a delegate that is gone is
 * skipped.
 */
#include "kit/controls/ActionSheet.h"

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"

namespace kit {

void ActionSheet::initWithTitle(const std::optional<std::string>& title, std::weak_ptr<ActionSheetDelegate> delegate,
                                const std::optional<std::string>& cancelButtonTitle,
                                const std::optional<std::string>& destructiveButtonTitle,
                                const std::vector<std::string>& otherButtonTitles) {
  setTitle(title.value_or(""));
  delegate_ = std::move(delegate);
  // Indices follow the order of adding: with a destructive button, two others and a cancel button
  // they are 0, then 1 and 2, then 3. Without a destructive title its index isn't touched.
  if (destructiveButtonTitle)
    destructiveButtonIndex_ = addButtonWithTitle(*destructiveButtonTitle, AlertActionStyle::Destructive);
  for (const auto& t : otherButtonTitles) addButtonWithTitle(t);
  if (cancelButtonTitle) addButtonWithTitle(*cancelButtonTitle, AlertActionStyle::Cancel);
}

// With the destructive button at 0 and cancel at 3 this gives 1; -1 means there are no other
// buttons.
long ActionSheet::firstOtherButtonIndex() const {
  for (long i = 0; i < numberOfButtons(); ++i)
    if (i != cancelButtonIndex() && i != destructiveButtonIndex_) return i;
  return -1;
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
  shownIn_ = view;
  present();
}

void ActionSheet::buildBox() {
  constexpr double kMargin = 8, kRow = 57, kGap = 8;
  Rect b = bounds();
  double width = b.width() - 2 * kMargin;
  double y = 0;
  if (!title().empty()) {
    Size s = titleLabel_->sizeThatFits({width - 32, 0});
    titleLabel_->setFrame({16, 14, width - 32, s.height});
    // 14 points above the title and 14 below it.
    y = s.height + 28;
  }
  titleLabel_->setFont(Font::system(13));
  titleLabel_->setHidden(title().empty());
  messageLabel_->setHidden(true);
  auto& views = buttonViews();
  for (auto& v : views) v->setBackgroundColor(Color::white(0.97));
  for (size_t i = 0; i < views.size(); ++i) {
    // Cancel is left out of the stack without leaving a hole, wherever its index lies.
    if (static_cast<long>(i) == cancelButtonIndex()) continue;
    views[i]->setFrame({0, y, width, kRow});
    y += kRow;
  }
  double total = y;
  if (auto c = buttonViewAtIndex(cancelButtonIndex())) {
    // The cancel button sits apart below the box, in the box's own coordinates.
    c->setFrame({0, y + kGap, width, kRow});
    total = y + kGap + kRow;
  }
  box_->setClipsToBounds(false);
  // No background, so the gap above the cancel button shows what is behind the sheet.
  box_->setBackgroundColor(std::nullopt);
  // Placed from the bottom up: two rows and cancel without a title make 114 + 8 + 57 = 179, so in
  // bounds 480 high the top is at 480 - 8 - 179 = 293.
  box_->setFrame({kMargin, b.height() - kMargin - total, width, total});
}

void ActionSheet::willPresent() {
  if (auto d = delegate()) d->willPresentActionSheet(*this);
}

void ActionSheet::didPresent() {
  if (auto d = delegate()) d->didPresentActionSheet(*this);
}

void ActionSheet::clicked(long index) {
  if (auto d = delegate()) d->clickedButtonAtIndex(*this, index);
}

void ActionSheet::willDismiss(long index) {
  if (auto d = delegate()) d->willDismissWithButtonIndex(*this, index);
}

void ActionSheet::didDismiss(long index) {
  if (auto d = delegate()) d->didDismissWithButtonIndex(*this, index);
}

}  // namespace kit
