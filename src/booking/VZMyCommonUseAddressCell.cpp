/*
 * Builds and fills a table row for a service address, and works out how tall that row must be. The
 * subviews are made once in initWithStyle, filled and shown or hidden by
 * configCommitOrderVCCellWith, and placed by layoutSubviews from the size of the content view. The
 * height calculation and the layout rely on the same offsets, text and font size, so a change to
 * one needs a matching change to the other.
 */
#include "booking/VZMyCommonUseAddressCell.h"

#include <algorithm>
#include <limits>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "service/VZCommonAddressItem.h"

namespace {

// The address text's width: the screen less the box's margins, padding and arrow.
double addressWidth() {
  // Matches the 60 that layoutSubviews takes off the address label's width: on a screen 320 wide
  // the text is measured at 260.
  return kit::Screen::main().bounds().size.width - 20 - 20 - 20;
}

std::shared_ptr<kit::Label> label(double size, int64_t colour) {
  auto l = kit::make<kit::Label>();
  l->initWithFrame({});
  l->setFont(vzfont::appFont(size));
  l->setTextColor(colorWithHex(colour));
  return l;
}

}  // namespace

std::string VZMyCommonUseAddressCell::addressText(const VZCommonAddressItem& item) {
  return item.common_address.value_or("") + " " + item.common_title.value_or("") + " " +
         item.common_detail_address.value_or("");
}

double VZMyCommonUseAddressCell::getAddressCellHeightWith(const std::shared_ptr<VZCommonAddressItem>& addressItem) {
  if (!addressItem) return 44;
  const double text = VZStringUtil::getSizeWith(addressText(*addressItem), vzfont::appFont(13),
                                                {addressWidth(), std::numeric_limits<double>::max()})
                          .height;
  // From the top: 10 above the box, 8 padding, 16 for the name, a gap of 6, the text, 8 padding
  // and 10 below the box. The fixed parts come to 58, which layoutSubviews takes off again to size
  // the address label: a text 32 high gives a row of 90.
  return std::max(44.0, 10 + 8 + 16 + 6 + text + 8 + 10);
}

void VZMyCommonUseAddressCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  box_ = kit::make<kit::View>();
  box_->initWithFrame({});
  box_->layer()->setBorderWidth(0.5);
  box_->layer()->setCornerRadius(4);
  contentView()->addSubview(box_);
  nameLabel_ = label(14, 0x333333);
  addressLabel_ = label(13, 0x666666);
  addressLabel_->setNumberOfLines(0);
  addressLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  promptLabel_ = label(14, 0x999999);
  promptLabel_->setText("添加常用地址");
  arrow_ = kit::make<kit::ImageView>();
  arrow_->initWithFrame({});
  arrow_->setImage(vzscreenscale::scaledResource("3tagMeRightArrow"));
  // Added after box_, so the texts lie over the box rather than behind it.
  for (const auto& v : {nameLabel_, addressLabel_, promptLabel_}) contentView()->addSubview(v);
  contentView()->addSubview(arrow_);
}

void VZMyCommonUseAddressCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Rect bounds = contentView()->bounds();
  const double width = bounds.size.width, height = bounds.size.height;
  // The clamp keeps the box from getting a negative height while the row is still less than 20
  // high.
  box_->setFrame({10, 10, width - 20, std::max(0.0, height - 20)});
  nameLabel_->setFrame({20, 18, width - 60, 16});
  addressLabel_->setFrame({20, 40, width - 60, std::max(0.0, height - 58)});
  promptLabel_->setFrame({15, 0, width - 50, height});
  arrow_->setFrame({width - 25, (height - 13) / 2, 8, 13});
}

void VZMyCommonUseAddressCell::configCommitOrderVCCellWith(const kit::IndexPath& indexPath, bool isFailAddress,
                                                           const std::shared_ptr<VZCommonAddressItem>& addressItem,
                                                           int64_t orderType) {
  (void)indexPath;
  // An address without a contact name is treated like no address: the row falls back to the
  // prompt.
  const bool shown = addressItem && VZStringUtil::shareInstance()->isNONil(addressItem->contact_name);
  box_->setHidden(!shown);
  nameLabel_->setHidden(!shown);
  addressLabel_->setHidden(!shown);
  promptLabel_->setHidden(shown);
  // A fixed at-home booking's address opens nothing unless the service refused it.
  arrow_->setHidden(orderType == 3 && !isFailAddress);
  box_->layer()->setBorderColor(colorWithHex(isFailAddress ? 0xFF4770 : 0xDFDFDF));
  // The labels may still hold an earlier address here, but they were hidden above.
  if (!shown) return;
  nameLabel_->setText(addressItem->contact_name.value_or("") + "  " + addressItem->contact_mobile.value_or(""));
  addressLabel_->setText(addressText(*addressItem));
  setNeedsLayout();
}
