/*
 * Builds the row's views once at init, with the description label still 0 high. A fill then sets
 * the text and asks for layout, and the layout pass gives the label its height. The static height
 * needs the goods alone, so it can be had before a cell exists.
 */
#include "goods/VZGoodsDetailGoodsInfoCell.h"

#include "foundation/views/VZFont.h"
#include "goods/VZGoodsDetailLayout.h"
#include "kit/controls/Label.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsInfoItem.h"

using namespace vzgoodsdetail;

namespace {
std::string descriptionOf(const std::shared_ptr<VZSubscribeListItem>& item) {
  return item && item->goods_info ? item->goods_info->goods_des.value_or("") : "";
}
}  // namespace

void VZGoodsDetailGoodsInfoCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setUpGoodsInfoCell();
}

void VZGoodsDetailGoodsInfoCell::setUpGoodsInfoCell() {
  const double w = screenWidth();
  titleLabel_ = label({15, 14, w - 30, 15}, vzfont::appFont(13), 0x333333, "款式描述");
  contentView()->addSubview(titleLabel_);
  rule_ = rule({15, titleLabel_->frame().maxY() + 14, w - 15, 0.5}, 0xE5E5E5);
  contentView()->addSubview(rule_);
  // The top is 14 + 15 + 14 + 0.5 + 18 = 61.5, so the 78 in heightFor leaves 16.5 below the
  // description.
  descriLabel_ = label({15, rule_->frame().maxY() + 18, w - 30, 0}, vzfont::appFont(13), 0x666666);
  descriLabel_->setNumberOfLines(0);
  descriLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  contentView()->addSubview(descriLabel_);
}

void VZGoodsDetailGoodsInfoCell::assigmentGoodsInfoCellWith(const std::shared_ptr<VZSubscribeListItem>& item) {
  descriLabel_->setText(descriptionOf(item));
  // The label's height follows from its text, so new text needs a new layout pass.
  setNeedsLayout();
}

double VZGoodsDetailGoodsInfoCell::heightFor(const std::shared_ptr<VZSubscribeListItem>& item) {
  return 78 + textHeight(descriptionOf(item), vzfont::appFont(14), screenWidth() - 30);
}

void VZGoodsDetailGoodsInfoCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  auto frame = descriLabel_->frame();
  // The 0 covers a content view that ends above the label. At 100 high, 38.5 is free, and a text
  // 30 high then takes 30.
  frame.size.height = std::max(0.0, contentView()->bounds().size.height - frame.y());
  frame.size.height =
      std::min(frame.size.height, textHeight(descriLabel_->text(), vzfont::appFont(13), frame.size.width));
  descriLabel_->setFrame(frame);
}
