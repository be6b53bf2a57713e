/*
 * Shows the booking type as plain text or as a pair of buttons. initWithStyle must run first,
 * because layout and configuration use the controls it makes. A tap only informs the delegate; the
 * highlight moves when checkoutOrderTypeWith is called.
 */
#include "order/VZCommitOrderTypeCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "order/VZCommitOrderTypeCellDelegate.h"

namespace {

std::shared_ptr<kit::Button> typeButton(const std::string& title) {
  auto button = kit::make<kit::Button>();
  button->initWithFrame({});
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateSelected);
  button->titleLabel()->setFont(vzfont::appFont(14));
  button->layer()->setCornerRadius(4);
  button->layer()->setBorderWidth(0.5);
  button->layer()->setBorderColor(colorWithHex(0xFF4770));
  return button;
}

// The fill is set along with the selected flag, because typeButton gives the two states different
// title colours but no background.
void showSelected(kit::Button& button, bool selected) {
  button.setSelected(selected);
  button.setBackgroundColor(selected ? colorWithHex(0xFF4770) : kit::Color::whiteColor());
}

}  // namespace

void VZCommitOrderTypeCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  typeLabel_ = kit::make<kit::Label>();
  typeLabel_->initWithFrame({});
  typeLabel_->setFont(vzfont::appFont(14));
  typeLabel_->setTextColor(colorWithHex(0x333333));
  contentView()->addSubview(typeLabel_);
  storeButton_ = typeButton("预约到店");
  homeButton_ = typeButton("预约上门");
  storeButton_->addTarget(
      this, [this] { tapped(false); }, kit::ControlEventTouchUpInside);
  homeButton_->addTarget(
      this, [this] { tapped(true); }, kit::ControlEventTouchUpInside);
  contentView()->addSubview(storeButton_);
  contentView()->addSubview(homeButton_);
  // Until configOrderTypeCellWith gets a value from 1 to 3, the row shows neither button and an
  // empty label.
  storeButton_->setHidden(true);
  homeButton_->setHidden(true);
}

void VZCommitOrderTypeCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Rect box = contentView()->bounds();
  typeLabel_->setFrame({15, 0, box.size.width - 30, box.size.height});
  // In a box 320 wide and 44 high the buttons start at x 60 and 170, 20 apart, with top at 8.
  const double width = 90, height = 28, top = (box.size.height - height) / 2;
  storeButton_->setFrame({box.size.width / 2 - width - 10, top, width, height});
  homeButton_->setFrame({box.size.width / 2 + 10, top, width, height});
}

void VZCommitOrderTypeCell::configOrderTypeCellWith(int64_t isSubscribe, bool toHomeSelected) {
  // Any other value leaves the cell as it was, including what an earlier configuration showed.
  if (isSubscribe < 1 || isSubscribe > 3) return;
  const bool both = isSubscribe == 3;
  // Label and buttons take opposite states on each call, so a reused cell can switch between the
  // two forms.
  typeLabel_->setHidden(both);
  storeButton_->setHidden(!both);
  homeButton_->setHidden(!both);
  if (both) {
    checkoutOrderTypeWith(toHomeSelected);
  } else {
    typeLabel_->setText(isSubscribe == 1 ? "预约到店" : "预约上门");
  }
}

void VZCommitOrderTypeCell::checkoutOrderTypeWith(bool toHome) {
  showSelected(*homeButton_, toHome);
  showSelected(*storeButton_, !toHome);
}

void VZCommitOrderTypeCell::tapped(bool toHome) {
  const auto& button = toHome ? homeButton_ : storeButton_;
  // Tapping the button that is already selected sends nothing to the delegate.
  if (button->isSelected()) return;
  if (auto d = delegate_.lock()) d->selectToHomeOrStoreType(toHome);
}
