/*
 * Draws a bordered caption in the middle of a table row with a thin line on either side. The parts
 * are created with empty frames, and layoutSubviews places them from the row's current size.
 */
#include "ui/post/VZNewDetailCommentCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "ui/controls/VZFeedViews.h"

void VZNewDetailCommentCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  lblContentLabel_ = vzfeed::label(content, {}, 13, 0x999999);
  lblContentLabel_->setText("查看更多评论");
  lblContentLabel_->setTextAlignment(kit::TextAlignment::Center);
  lblContentLabel_->layer()->setBorderWidth(0.5);
  lblContentLabel_->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  lblContentLabel_->layer()->setCornerRadius(3);
  leftLine_ = vzfeed::strip(content, {}, 0xDFDFDF);
  rightLine_ = vzfeed::strip(content, {}, 0xDFDFDF);
}

void VZNewDetailCommentCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const auto size = bounds().size;
  // For a row 320 wide the caption runs from 105 to 215. The lines run from 15 to 95 and from 225
  // to 305, so both keep 10 points from the caption and 15 from the row's edge.
  const double w = 110;
  const double x = (size.width - w) / 2;
  lblContentLabel_->setFrame({x, (size.height - 26) / 2, w, 26});
  leftLine_->setFrame({15, size.height / 2, x - 25, 0.5});
  rightLine_->setFrame({x + w + 10, size.height / 2, size.width - x - w - 25, 0.5});
}
