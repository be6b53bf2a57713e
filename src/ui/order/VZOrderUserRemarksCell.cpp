/*
 * Makes the caption and the text view once, then fills them for either of two booking pages. The
 * views come from setUpRemarksCell, which initWithStyle calls, so a configuration must not run
 * before it. layoutSubviews later fits the text view to the cell's real width. The commit-order
 * configuration picks the remark by order type; for type 3 it reads the shared order object
 * instead of its arguments.
 */
#include "ui/order/VZOrderUserRemarksCell.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Label.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "ui/controls/VZBasetTextView.h"

namespace {
constexpr const char* kCaption = "备注信息：";
constexpr const char* kPlaceholder = "(可不填)";
}  // namespace

void VZOrderUserRemarksCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setUpRemarksCell();
}

void VZOrderUserRemarksCell::setUpRemarksCell() {
  titleLabel_ = vzlabel::make({15, 14, 70, 14}, 14, 0x666666);
  contentView()->addSubview(titleLabel_);
  contentTextView_ = kit::make<VZBasetTextView>();
  // Width 0 is only a start value; layoutSubviews sets the real one.
  contentTextView_->initWithFrame({85, 13, 0, 50});
  contentTextView_->setFont(vzfont::appFont(14));
  contentTextView_->setTextColor(colorWithHex(0x333333));
  contentTextView_->setTextContainerInset({});
  contentView()->addSubview(contentTextView_);
}

void VZOrderUserRemarksCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double width = contentView()->bounds().size.width;
  titleLabel_->setFrame({15, 14, 70, 14});
  // A 320 pt wide cell gives 320 - 15 - 85 = 220; below 100 pt the maximum keeps the width from
  // going negative.
  contentTextView_->setFrame({85, 13, std::max(0.0, width - 15 - 85), 50});
}

void VZOrderUserRemarksCell::configCommitOrderVCCellWith(
    int64_t orderType, const std::optional<std::string>& affirExtToStoreRemark,
    const std::optional<std::string>& affirExtToHomeEnableEditRemark) {
  titleLabel_->setText(kCaption);
  contentTextView_->setPlaceholder(kPlaceholder);
  contentTextView_->setTextAlignment(kit::TextAlignment::Right);
  // Must come before the switch: a reused cell may still have its touches turned off from type 3.
  setUserInteractionEnabled(true);
  switch (orderType) {
    case 1:
      contentTextView_->setText(affirExtToStoreRemark);
      break;
    case 2:
      contentTextView_->setText(affirExtToHomeEnableEditRemark);
      break;
    case 3: {
      setUserInteractionEnabled(false);
      const auto& form = VZOrderTypeInfoObject::defaultOrderObject()->affirExtinfo;
      // With no pending booking the form is null, and an absent text is passed on.
      contentTextView_->setText(form ? form->user_description : std::nullopt);
      break;
    }
    default:
      break;
  }
}

void VZOrderUserRemarksCell::configOrderToHomeInfoVCCell() {
  titleLabel_->setText(kCaption);
  contentTextView_->setPlaceholder(kPlaceholder);
}
