/*
 * Lays out a table row with four labels under a thin line picture and fills it from a shop. The
 * labels form two pairs, name with place and inFor with tips, that lie almost on top of each
 * other. Whoever fills a row therefore sets one pair and empties the other.
 */
#include "promo/redpackets/VZRedPacketDetailTableViewCell.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "service/records/VZShopProfileItem.h"

namespace {

std::shared_ptr<kit::Label> rowLabel(kit::View& parent, const kit::Rect& frame, double size, uint32_t colour) {
  auto l = vzlabel::clear(frame, size, colour);
  l->setTextAlignment(kit::TextAlignment::Left);
  parent.addSubview(l);
  return l;
}

}  // namespace

void VZRedPacketDetailTableViewCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::whiteColor());
  const double width = kit::Screen::main().bounds().size.width;
  auto& content = *contentView();
  auto line = vzview::picture({15, 0, width - 30, 1}, resizeWithImageName("3tagbaseLine.png"));
  content.addSubview(line);
  nameLabel_ = rowLabel(content, {15, 7, width - 30, 20}, 15, 0x333333);
  nameLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  placeLabel_ = rowLabel(content, {15, 32, width - 30, 15}, 13, 0x999999);
  inForLabel_ = rowLabel(content, {15, 7.5, 200, 20}, 15, 0x333333);
  tipsLabel_ = rowLabel(content, {15, 30, width - 30, 15}, 10, 0x666666);
  // Zero lifts the line limit, so the label's height decides how much text shows; the detail page
  // enlarges this frame for a long statement.
  tipsLabel_->setNumberOfLines(0);
  tipsLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
}

void VZRedPacketDetailTableViewCell::assinmentWithRedIetm(const std::shared_ptr<VZShopProfileItem>& shop) {
  auto& util = *VZStringUtil::shareInstance();
  // A null shop or a rejected name writes an empty text, so a reused row cannot keep the previous
  // shop's name.
  nameLabel_->setText(shop && util.isNONil(shop->store_name) ? *shop->store_name : "");
  placeLabel_->setText("店铺地址 : " + (shop && util.isNONil(shop->store_address) ? *shop->store_address : ""));
  // The row may last have shown the other pair, which would print over the name and address.
  inForLabel_->setText("");
  tipsLabel_->setText("");
}
