/*
 * Draws a table row with a title on the left and an arrow on the right, and chooses the title from
 * the index path. The two config methods serve two different tables, so a page must call the one
 * that matches its own row order.
 */
#include "wallet/password/VZPayManageCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/IndexPath.h"

namespace {
// Distances in points, measured from the edges of the content view.
constexpr double kArrowSide = 20, kArrowRight = 10, kTitleLeft = 15, kTitleGap = 50, kTitleHeight = 14;
}  // namespace

void VZPayManageCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  setSeparatorInset({});
  setLayoutMargins({});
  titleLabel_ = vzlabel::make({}, 14, 0x333333);
  contentView()->addSubview(titleLabel_);
  rightArrowImageView_ = vzview::picture({}, kit::Image::imageNamed("3tagMeRightArrow"));
  contentView()->addSubview(rightArrowImageView_);
}

// Frames are computed here because the cell's size is not known when the subviews are made. At a
// width of 375 the arrow starts at 345 and the title is 280 wide, ending at 295, which leaves 50
// before the arrow.
void VZPayManageCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Rect b = contentView()->bounds();
  const double arrowX = b.width() - kArrowRight - kArrowSide;
  rightArrowImageView_->setFrame({arrowX, (b.height() - kArrowSide) / 2, kArrowSide, kArrowSide});
  titleLabel_->setFrame({kTitleLeft, (b.height() - kTitleHeight) / 2, arrowX - kTitleGap - kTitleLeft, kTitleHeight});
}

void VZPayManageCell::configPayManageCellWith(const kit::IndexPath& indexPath) {
  if (indexPath.section == 0) {
    titleLabel_->setText(indexPath.row == 0 ? "修改支付密码" : "忘记支付密码");
  } else {
    titleLabel_->setText("设置密保问题");
  }
}

void VZPayManageCell::configFindPayPasswordTypeCellWith(const kit::IndexPath& indexPath) {
  titleLabel_->setText(indexPath.row == 0 ? "短信验证" : "密保问题验证");
}
