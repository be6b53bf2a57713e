/*
 * Shows a heading with the evaluation count and a hint at the right. Initialisation creates both
 * subviews, layoutSubviews places them from the current content size, and assigmentEvaHeaderCell
 * fills them for each item.
 */
#include "goods/VZGoodsDetailEvaHeaderCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "goods/VZGoodsDetailLayout.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "service/records/VZEvalutionItem.h"

void VZGoodsDetailEvaHeaderCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  // The zero width is provisional; layoutSubviews sets the real one.
  titleLabel_ = vzgoodsdetail::label({15, 0, 0, 15}, vzfont::appFont(13), 0x333333);
  contentView()->addSubview(titleLabel_);
  rightButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rightButton_->setTitle(std::string("查看全部"), kit::ControlStateNormal);
  rightButton_->titleLabel()->setFont(vzfont::appFont(12));
  rightButton_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  rightButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
  rightButton_->setImage(kit::Image::imageNamed("3tagMeRightArrow"), kit::ControlStateNormal);
  rightButton_->setImageEdgeInsets({0, 70, 0, 1});
  rightButton_->setBackgroundColor(kit::Color::whiteColor());
  rightButton_->setUserInteractionEnabled(false);
  contentView()->addSubview(rightButton_);
}

void VZGoodsDetailEvaHeaderCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  rightButton_->setFrame({size.width - 10 - 90, (size.height - 20) / 2, 90, 20});
  // The title takes what the hint leaves. At a width of 320 the hint starts at 220 and the title
  // gets 220 - 30 = 190 points; the lower bound of 0 prevents a negative width in a narrow cell.
  titleLabel_->setFrame({15, (size.height - 15) / 2, std::max(0.0, rightButton_->frame().x() - 15 - 15), 15});
}

void VZGoodsDetailEvaHeaderCell::assigmentEvaHeaderCell(const std::shared_ptr<VZEvalutionItem>& item) {
  if (!item) {
    titleLabel_->setText("用户评价");
    rightButton_->setHidden(true);
    return;
  }
  // A missing count record or a missing total both read as 0, which shows the number 0 and hides
  // the hint, unlike a null item, whose title has no number.
  const int64_t n = item->evaluation_count ? item->evaluation_count->all_count.value_or(0) : 0;
  titleLabel_->setText("用户评价（" + std::to_string(n) + "）");
  // Set in both directions, so a cell that is filled again does not keep the previous item's
  // state.
  rightButton_->setHidden(n <= 0);
}
