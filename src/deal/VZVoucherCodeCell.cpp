/*
 * Stacks a caption, a code and a validity line on the left of a fixed-height cell, with a state
 * mark at the lower right.
 */
#include "deal/VZVoucherCodeCell.h"

#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"

void VZVoucherCodeCell::initWithFrame(const kit::Rect& frame) {
  const double w = frame.size.width;
  // The caller's height is replaced by kHeight, which the three lines fill exactly: 20 + 25 + 20 =
  // 65.
  kit::View::initWithFrame({frame.origin.x, frame.origin.y, w, kHeight});
  auto line = kit::make<kit::View>();
  line->initWithFrame({0, 0, w, 0.5});
  line->setBackgroundColor(colorWithHex(0xEBEBEB));
  addSubview(line);
  label_ = CreateWidget::createLabelWith({6, 0, 100, 20}, 13, std::nullopt, std::nullopt);
  label_->setText("消费密码：");
  addSubview(label_);
  codeLabel_ = CreateWidget::createLabelWith({6, 20, w - 15, 25}, 16, std::nullopt, kit::Color::redColor());
  addSubview(codeLabel_);
  outofDate_ = CreateWidget::createLabelWith({6, 45, 200, 20}, 13, std::nullopt, std::nullopt);
  addSubview(outofDate_);
  expendState_ = kit::make<kit::ImageView>();
  // The mark ends 20 points before the right edge and at 40 + 24 = 64, just inside the cell.
  expendState_->initWithFrame({w - 70, 40, 50, 24});
  expendState_->setContentMode(kit::ContentMode::ScaleAspectFit);
  addSubview(expendState_);
}
