/*
 * Builds a row that shows the service type either as fixed text or as two buttons, and passes taps
 * on to a delegate. The text and the buttons start hidden, and the configuration reveals the ones
 * that fit the shop. A tap changes nothing in the row by itself: it runs through one shared method
 * to the delegate, which answers by setting the selection.
 */
#include "order/commit/VZCommitOrderTypeCell.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "order/commit/VZCommitOrderTypeCellDelegate.h"

namespace {

constexpr double kButtonWidth = 76, kButtonHeight = 30;

std::shared_ptr<kit::Button> typeButton(const std::string& title, const std::string& selectedPicture) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(14));
  button->setImage(vzscreenscale::scaledResource("orderTypeNormal"), kit::ControlStateNormal);
  button->setImage(vzscreenscale::scaledResource(selectedPicture), kit::ControlStateSelected);
  // The mark sits right before the title, both at the button's right edge. (Moving the mark 56 pt
  // to the left of its place would lay the at-shop mark over the at-home title.)
  button->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Right);
  // Both the buttons and contentLabel_ wait hidden until configOrderTypeCellWith knows which of
  // them the shop needs.
  button->setHidden(true);
  return button;
}

}  // namespace

void VZCommitOrderTypeCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  titleLabel_ = vzlabel::make({}, 14, 0x666666);
  titleLabel_->setText("服务方式：");
  contentView()->addSubview(titleLabel_);

  contentLabel_ = vzlabel::make({}, 14, 0x333333);
  contentLabel_->setTextAlignment(kit::TextAlignment::Right);
  contentLabel_->setNumberOfLines(2);
  contentLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  contentLabel_->setHidden(true);
  contentView()->addSubview(contentLabel_);

  // Both choices show the same selected mark.
  orderToHomeButton_ = typeButton("预约上门", "orderTypeSelect");
  orderToStoreButton_ = typeButton("预约到店", "orderTypeSelect");
  // The cell owns the buttons and they own these actions, so the actions hold the cell weakly; a
  // strong hold would be a cycle.
  auto weak = weakSelf<VZCommitOrderTypeCell>();
  orderToHomeButton_->addTarget(
      this,
      [weak] {
        if (auto cell = weak.lock()) cell->toHomeAction();
      },
      kit::ControlEventTouchUpInside);
  orderToStoreButton_->addTarget(
      this,
      [weak] {
        if (auto cell = weak.lock()) cell->toStoreAction();
      },
      kit::ControlEventTouchUpInside);
  contentView()->addSubview(orderToHomeButton_);
  contentView()->addSubview(orderToStoreButton_);
}

void VZCommitOrderTypeCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Rect box = contentView()->bounds();
  const double h = box.size.height;
  titleLabel_->setFrame({15, (h - 15) / 2, 70, 15});
  const double labelLeft = 15 + 70 + 5;
  // The text takes what is left between the caption, which ends at 85, and the right margin, at
  // the full height of the row so that two lines have room.
  contentLabel_->setFrame({labelLeft, 0, std::max(0.0, box.size.width - 15 - labelLeft), h});
  const double cellWidth = bounds().size.width, cellHeight = bounds().size.height;
  // Placed from the right edge of the cell itself: in a cell 320 wide the at-shop button starts at
  // 320 - 15 - 76 = 229 and the at-home one at 229 - 30 - 76 = 123.
  const double storeX = cellWidth - 15 - kButtonWidth;
  orderToStoreButton_->setFrame({storeX, (cellHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight});
  orderToHomeButton_->setFrame(
      {storeX - 30 - kButtonWidth, (cellHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight});
}

void VZCommitOrderTypeCell::configOrderTypeCellWith(int64_t isSubscribe, bool toHomeSelected) {
  switch (isSubscribe) {
    case 1:
    case 2:
      contentLabel_->setHidden(false);
      contentLabel_->setText(isSubscribe == 1 ? "预约到店" : "预约上门");
      break;
    case 3:
      orderToHomeButton_->setHidden(false);
      orderToStoreButton_->setHidden(false);
      // The buttons are shown with a selection already set, so one of them is marked from the
      // start.
      checkoutOrderTypeWith(toHomeSelected);
      break;
    default:
      break;
  }
}

void VZCommitOrderTypeCell::checkoutOrderTypeWith(bool toHome) {
  // Both are set from the one flag, so exactly one is selected after each call.
  orderToHomeButton_->setSelected(toHome);
  orderToStoreButton_->setSelected(!toHome);
}

void VZCommitOrderTypeCell::toHomeAction() {
  tapped(true);
}

void VZCommitOrderTypeCell::toStoreAction() {
  tapped(false);
}

void VZCommitOrderTypeCell::tapped(bool toHome) {
  const auto& button = toHome ? orderToHomeButton_ : orderToStoreButton_;
  // A tap on the current choice is dropped here, so the delegate hears of real changes and need
  // not compare. Without a living delegate the tap has no effect.
  if (button->isSelected()) return;
  if (auto d = delegate_.lock()) d->selectToHomeOrStoreType(toHome);
}
