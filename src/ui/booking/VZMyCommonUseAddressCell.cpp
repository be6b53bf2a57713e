/*
 * Shows one address record as a white card. The subviews are all created once in setUpAddressCell;
 * afterwards one of four configurations fills them and shows or hides what its screen needs. Each
 * configuration goes through fillTexts, which stores the measured name size and asks for a layout,
 * and layoutSubviews then places everything from the content view's bounds, those sizes and
 * fillsContent_. A configuration sets only the parts it uses and does not undo what another one
 * showed, so a reused cell has to stay with the same configuration.
 */
#include "ui/booking/VZMyCommonUseAddressCell.h"

#include <algorithm>
#include <limits>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "service/records/VZCommonAddressItem.h"
#include "ui/booking/VZMyCommonUseAddressCellDelegate.h"

namespace {

// Clear strip under the card that sets it apart from the next row, used while fillsContent_ is
// false: a content view 100 high holds a card of 91.5.
constexpr double kGapBelow = 8.5;
constexpr const char* kArrow = "3tagMeRightArrow";

}  // namespace

// The two separating spaces stay even when parts are missing: a record with only the title "Home"
// gives " Home ".
std::string VZMyCommonUseAddressCell::addressText(const VZCommonAddressItem& item) {
  return item.common_address.value_or("") + " " + item.common_title.value_or("") + " " +
         item.common_detail_address.value_or("");
}

// The font and the 115 have to match the address label in layoutSubviews, or the text wraps into a
// different number of lines than the row was measured for. On a screen 375 wide the text gets 260.
// A null record is measured as two spaces, the same text an empty record gives.
double VZMyCommonUseAddressCell::getAddressCellHeightWith(const std::shared_ptr<VZCommonAddressItem>& addressItem) {
  const std::string text = addressItem ? addressText(*addressItem) : "  ";
  return VZStringUtil::getLabelHeight(text, vzfont::appFont(13), vzscreen::width() - 115) + 45;
}

// Measures the name on one line without a width limit, then caps it so that a long name cannot
// push the phone number out. On a screen 375 wide the cap is 153: the phone then starts at 15 +
// 153 + 7 = 175 and, ending 100 before the right edge, still has 100 to itself.
double VZMyCommonUseAddressCell::nameWidth(const std::string& name) {
  const double width =
      VZStringUtil::getSizeWith(name, vzfont::appFont(14), {std::numeric_limits<double>::max(), 14}).width + 2;
  return std::min(width, vzscreen::width() - 222);
}

void VZMyCommonUseAddressCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setUpAddressCell();
}

void VZMyCommonUseAddressCell::setUpAddressCell() {
  setBackgroundColor(kit::Color::clearColor());
  contentView()->setBackgroundColor(kit::Color::clearColor());
  backView_ = vzview::filled({}, kit::Color::whiteColor());
  contentView()->addSubview(backView_);

  nameLabel_ = vzlabel::make({}, 14, 0x333333);
  phoneLabel_ = vzlabel::make({}, 14, 0x333333);
  addressLabel_ = vzlabel::make({}, 13, 0x666666);
  // Zero lifts the limit on lines, so the address can wrap as far as its measured height allows.
  addressLabel_->setNumberOfLines(0);
  addressLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  tipsLabel_ = vzlabel::make({}, 14, 0x666666);
  tipsLabel_->setHidden(true);
  for (const auto& v : {nameLabel_, phoneLabel_, addressLabel_, tipsLabel_}) backView_->addSubview(v);

  editButton_ = kit::make<kit::Button>();
  editButton_->initWithFrame({});
  editButton_->setTitle("编辑", kit::ControlStateNormal);
  editButton_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  editButton_->titleLabel()->setFont(vzfont::appFont(13));
  editButton_->setBackgroundColor(kit::Color::whiteColor());
  editButton_->layer()->setCornerRadius(2);
  editButton_->layer()->setBorderWidth(0.5);
  editButton_->layer()->setBorderColor(colorWithHex(0x999999));
  editButton_->setImage(kit::Image::imageNamed("edit_address"), kit::ControlStateNormal);
  editButton_->setImageEdgeInsets({0, 0, 0, 6});
  editButton_->setContentEdgeInsets({0, 4, 0, 0});
  editButton_->setHidden(true);
  editButton_->addTarget(
      this, [this] { editAddressAction(); }, kit::ControlEventTouchUpInside);
  backView_->addSubview(editButton_);

  rightArrowImageView_ = kit::make<kit::ImageView>();
  rightArrowImageView_->initWithFrame({});
  backView_->addSubview(rightArrowImageView_);

  selectButton_ = kit::make<kit::Button>();
  selectButton_->initWithFrame({});
  selectButton_->setImage(kit::Image::imageNamed("3tag_paynor.png"), kit::ControlStateNormal);
  selectButton_->setImage(kit::Image::imageNamed("3tag_payhit.png"), kit::ControlStateSelected);
  // The button serves only as a mark: it takes no touches itself, and its selected state is set by
  // configSelectCommonAddressVCCellWith.
  selectButton_->setUserInteractionEnabled(false);
  selectButton_->setHidden(true);
  backView_->addSubview(selectButton_);

  topStrokeImageView_ = kit::make<kit::ImageView>();
  topStrokeImageView_->initWithFrame({});
  topStrokeImageView_->setHidden(true);
  backView_->addSubview(topStrokeImageView_);
}

void VZMyCommonUseAddressCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Rect bounds = contentView()->bounds();
  const double width = bounds.size.width;
  // The clamp covers a layout with a content view lower than the gap, such as an empty one, which
  // would otherwise give a negative height.
  const double height = std::max(0.0, bounds.size.height - (fillsContent_ ? 0 : kGapBelow));
  backView_->setFrame({0, 0, width, height});
  nameLabel_->setFrame({15, 17, nameWidth_, nameHeight_});
  const double phoneX = 15 + nameWidth_ + 7;
  phoneLabel_->setFrame({phoneX, 17, std::max(0.0, width - 100 - phoneX), 14});
  const double addressTop = 17 + nameHeight_ + 9;
  const double addressWidth = std::max(0.0, width - 115);
  // Measured again at the card's real width, because the text may have changed since the last
  // layout. The label's right edge falls at width - 100, which leaves 25 before the edit button at
  // width - 75.
  const double addressHeight = VZStringUtil::getLabelHeight(addressLabel_->text(), vzfont::appFont(13), addressWidth);
  addressLabel_->setFrame({15, addressTop, addressWidth, addressHeight});
  // The controls on the right and the hint are centred on the card, not on the content view, so
  // the gap below does not shift them: a card 91.5 high puts this button at 33.25.
  editButton_->setFrame({width - 15 - 60, (height - 25) / 2, 60, 25});
  rightArrowImageView_->setFrame({width - 10 - 20, (height - 20) / 2, 20, 20});
  tipsLabel_->setFrame({15, (height - 14) / 2, 100, 14});
  selectButton_->setFrame({width - 15 - 20, (height - 20) / 2, 20, 20});
  topStrokeImageView_->setFrame({0, 0, width, 3});
}

// Writes the texts all configurations share. A null item clears them, so nothing stays from the
// row shown before; without `withAddress` only the address is left empty. The name is measured
// here, once for each fill, and layoutSubviews uses the stored width.
void VZMyCommonUseAddressCell::fillTexts(const std::shared_ptr<VZCommonAddressItem>& item, bool withAddress) {
  nameLabel_->setText(item ? item->contact_name.value_or("") : "");
  phoneLabel_->setText(item ? item->contact_mobile.value_or("") : "");
  addressLabel_->setText(withAddress && item ? addressText(*item) : "");
  nameWidth_ = nameWidth(nameLabel_->text());
  // With this height the address starts at 17 + 15 + 9 = 41 from the card's top.
  nameHeight_ = 15;
  setNeedsLayout();
}

void VZMyCommonUseAddressCell::setCardBorder(double width, kit::Color colour) {
  backView_->layer()->setBorderWidth(width);
  backView_->layer()->setBorderColor(colour);
}

void VZMyCommonUseAddressCell::configMyCommonUseAddressCellWith(const std::shared_ptr<VZCommonAddressItem>& item) {
  editButton_->setHidden(false);
  // Only this configuration keeps the record, as only its edit button has to hand it back; after
  // the others addressItem() is whatever it was before.
  addressItem_ = item;
  fillTexts(item, true);
  setCardBorder(0.5, colorWithHex(0xDFDFDF));
  fillsContent_ = false;
}

void VZMyCommonUseAddressCell::configSelectCommonAddressVCCellWith(
    const std::shared_ptr<VZCommonAddressItem>& item, const std::shared_ptr<VZCommonAddressItem>& selectAddressItem) {
  selectButton_->setHidden(false);
  fillTexts(item, true);
  setCardBorder(0.5, colorWithHex(0xDFDFDF));
  fillsContent_ = false;
  // Compared by id and not by pointer, so a separately loaded copy of the chosen address still
  // gets the mark. Without an item or a selection nothing is marked.
  const bool chosen = item && selectAddressItem && item->common_address_id == selectAddressItem->common_address_id;
  selectButton_->setSelected(chosen);
  // Image and visibility are set for both outcomes, so a reused cell loses the stripe when its new
  // address is not the chosen one.
  topStrokeImageView_->setImage(chosen ? kit::Image::imageNamed("orderResultLaceTop") : nullptr);
  topStrokeImageView_->setHidden(!chosen);
}

void VZMyCommonUseAddressCell::configOrderToHomeVCCellWith(const std::shared_ptr<VZCommonAddressItem>& item) {
  // A record without a contact counts as no address: the address text stays empty and the hint
  // shows in its place. The border is left as it is.
  const bool chosen = item && item->hasContact();
  fillTexts(item, chosen);
  rightArrowImageView_->setImage(kit::Image::imageNamed(kArrow));
  fillsContent_ = true;
  tipsLabel_->setHidden(chosen);
  if (!chosen) tipsLabel_->setText("添加常用地址");
}

void VZMyCommonUseAddressCell::configCommitOrderVCCellWith(const kit::IndexPath& indexPath, bool isFailAddress,
                                                           const std::shared_ptr<VZCommonAddressItem>& addressItem,
                                                           int64_t orderType) {
  (void)indexPath;
  const bool chosen = addressItem && addressItem->hasContact();
  fillTexts(addressItem, chosen);
  setCardBorder(0, kit::Color::clearColor());
  fillsContent_ = true;
  tipsLabel_->setHidden(chosen);
  if (chosen) {
    // An arrow next to a chosen address appears for order type 2, or for any type when the address
    // failed: type 3 has none until isFailAddress is true. The null image removes an arrow left
    // from an earlier fill.
    const bool arrow = orderType == 2 || isFailAddress;
    rightArrowImageView_->setImage(arrow ? kit::Image::imageNamed(kArrow) : nullptr);
  } else {
    rightArrowImageView_->setImage(kit::Image::imageNamed(kArrow));
    tipsLabel_->setText("添加常用地址");
  }
}

void VZMyCommonUseAddressCell::editAddressAction() {
  // The delegate is held weakly, so a tap after it has gone does nothing. Its result is not used.
  if (auto d = delegate()) d->clickEditButtonWith(addressItem_);
}
