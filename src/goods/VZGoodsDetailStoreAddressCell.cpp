/*
 * Shows a shop's address and its distance from the user, and passes taps on the phone button to a
 * delegate. Init builds the views and starts the shared location model; a fill stores the goods,
 * sets the address and asks that model for the distance. Layout then sizes the address first and
 * places the distance under it. The row's height is computed separately from the goods, with the
 * font and text width the label uses, so both wrap alike.
 */
#include "goods/VZGoodsDetailStoreAddressCell.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "goods/VZGoodsDetailLayout.h"
#include "goods/VZGoodsDetailStoreAddressCellDelegate.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZMantleStoreItem.h"

using namespace vzgoodsdetail;

namespace {
std::string addressOf(const std::shared_ptr<VZSubscribeListItem>& item) {
  return item && item->store_info ? item->store_info->store_address.value_or("") : "";
}
}  // namespace

void VZGoodsDetailStoreAddressCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const double w = screenWidth();
  addressIcon_ = kit::make<kit::ImageView>();
  addressIcon_->initWithFrame({15, 11, 14, 14});
  addSubview(addressIcon_);
  // Starts at 15 + 14 + 5 = 34 and ends 61 before the screen's right edge, which clears the
  // 50-wide phone button and its separator.
  shopAddressLabel_ = label({addressIcon_->frame().maxX() + 5, 11, w - 95, 15}, vzfont::appFont(12), 0x999999);
  shopAddressLabel_->setNumberOfLines(2);
  addSubview(shopAddressLabel_);
  shopDistanceLabel_ = label({shopAddressLabel_->frame().x(), 0, w - 95, 15}, vzfont::appFont(12), 0x999999);
  addSubview(shopDistanceLabel_);
  shopPhoneButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  auto weak = weakSelf<VZGoodsDetailStoreAddressCell>();
  shopPhoneButton_->addTarget(
      this,
      [weak] {
        if (auto self = weak.lock()) self->phoneAction();
      },
      kit::ControlEventTouchUpInside);
  addSubview(shopPhoneButton_);
  phoneSepater_ = rule({0, 0, 0.5, 30}, 0xE5E5E5);
  addSubview(phoneSepater_);
  // Passed weakly, so the shared model is given no ownership of the cell.
  VZLocationModel::shareIntance()->startMALocation(weakSelf<VZGoodsDetailStoreAddressCell>());
}

void VZGoodsDetailStoreAddressCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const auto size = bounds().size;
  auto address = shopAddressLabel_->frame();
  // Kept between 15 and 30, that is one to two lines, so the distance keeps its place even under
  // an empty address.
  address.size.height = std::min(textHeight(shopAddressLabel_->text(), vzfont::appFont(12), address.size.width), 30.0);
  address.size.height = std::max(address.size.height, 15.0);
  shopAddressLabel_->setFrame(address);
  auto distance = shopDistanceLabel_->frame();
  distance.origin.y = address.maxY() + 5;
  shopDistanceLabel_->setFrame(distance);
  shopPhoneButton_->setFrame({size.width - 50, 0, 50, size.height});
  // Centred in the row: at a height of 69 it starts at 19.5.
  phoneSepater_->setFrame({size.width - 50 - 0.5, (size.height - 30) / 2, 0.5, 30});
}

void VZGoodsDetailStoreAddressCell::assigmentAddressCell(const std::shared_ptr<VZSubscribeListItem>& item) {
  // Must be stored before getDistanceWithLocation, which reads the shop from this member.
  goodsItem_ = item;
  addressIcon_->setImage(kit::Image::imageNamed("store_address"));
  shopPhoneButton_->setImage(kit::Image::imageNamed("store_phone"), kit::ControlStateNormal);
  if (item && item->store_info) shopAddressLabel_->setText(item->store_info->store_address.value_or(""));
  getDistanceWithLocation();
  setNeedsLayout();
}

// The width of 3 pads on the left with blanks: 85 gives "距我 85m", while 1234 gives "距我1.2km".
// snprintf keeps the text within the buffer.
std::string VZGoodsDetailStoreAddressCell::distanceText(double metres) {
  char text[64];
  if (metres < 1000) {
    std::snprintf(text, sizeof text, "距我%3.0fm", metres);
  } else {
    std::snprintf(text, sizeof text, "距我%3.1fkm", metres / 1000);
  }
  return text;
}

void VZGoodsDetailStoreAddressCell::getDistanceWithLocation() {
  const auto& shop = goodsItem_ ? goodsItem_->store_info : nullptr;
  // Both coordinates are needed; without them the label is left as it is.
  if (!shop || !shop->store_latitude || !shop->store_longitude) return;
  const double metres =
      VZLocationModel::shareIntance()->getUserLocationDistanceWithLa(*shop->store_latitude, *shop->store_longitude);
  shopDistanceLabel_->setText(distanceText(metres));
}

void VZGoodsDetailStoreAddressCell::phoneAction() {
  if (auto d = delegate()) d->clickPhone();
}

double VZGoodsDetailStoreAddressCell::heightFor(const std::shared_ptr<VZSubscribeListItem>& item) {
  // An address measured 15 high gives 59, and one of 30 is capped to 25 and gives 69. In the
  // latter the address ends at 41 and the distance at 61, which leaves 8 below.
  return std::min(textHeight(addressOf(item), vzfont::appFont(12), screenWidth() - 95), 25.0) + 44;
}
