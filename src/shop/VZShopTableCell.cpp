/*
 * Draws one shop as a table row with a logo, name, line of marks, counts, area and distance.
 * initWithStyle builds the subviews once, and setCellData then rewrites their contents for each
 * shop, so it must run after the initialiser because it uses the views unchecked. distanceText
 * picks its source by isRecommend_, so that flag has to be right before setCellData is called.
 */
#include "shop/VZShopTableCell.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/views/Layer.h"
#include "location/VZLocationModel.h"
#include "lq/WebImageViews.h"
#include "service/VZShopProfileItem.h"

namespace {

std::string format(const char* pattern, double value) {
  // snprintf cuts a longer result to fit and still ends it properly; the pattern must take exactly
  // one double.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

std::shared_ptr<kit::Label> label(kit::Rect frame, double size, int64_t colour) {
  auto l = kit::make<kit::Label>();
  l->initWithFrame(frame);
  l->setFont(vzfont::appFont(size));
  l->setTextColor(colorWithHex(colour));
  l->setBackgroundColor(kit::Color::clearColor());
  return l;
}

// The decimal a text starts with, as the platform reads a number from a text.
std::optional<double> decimalOf(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text->c_str(), &end);
  // A text with no leading number gives nothing rather than 0, so the row shows a blank instead of
  // "0.0m".
  if (end == text->c_str()) return std::nullopt;
  return v;
}

}  // namespace

void VZShopTableCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::whiteColor());
  // Frames are worked out once from the screen's width, not the cell's, and nothing here lays them
  // out again later.
  const double width = kit::Screen::main().bounds().size.width;
  logoView_ = kit::make<kit::ImageView>();
  logoView_->initWithFrame({10, 10, 70, 70});
  logoView_->layer()->setCornerRadius(4);
  logoView_->setClipsToBounds(true);
  logoView_->setImage(kit::Image::imageNamed("3tag_shop_default"));
  contentView()->addSubview(logoView_);
  nameLabel_ = label({90, 10, width - 140, 20}, 15, 0x333333);
  contentView()->addSubview(nameLabel_);
  marksLabel_ = label({90, 32, width - 140, 16}, 11, 0xFF4770);
  contentView()->addSubview(marksLabel_);
  countLabel_ = label({90, 50, width - 140, 16}, 12, 0x999999);
  contentView()->addSubview(countLabel_);
  areaLabel_ = label({90, 68, width - 170, 16}, 12, 0x999999);
  contentView()->addSubview(areaLabel_);
  // The right-aligned text ends 40 points from the screen's edge, clear of the check mark that
  // starts at 32.
  distanceLabel_ = label({width - 110, 68, 70, 16}, 12, 0x999999);
  distanceLabel_->setTextAlignment(kit::TextAlignment::Right);
  contentView()->addSubview(distanceLabel_);
  okImageView_ = kit::make<kit::ImageView>();
  okImageView_->initWithFrame({width - 32, 35, 20, 20});
  okImageView_->setImage(kit::Image::imageNamed("shop_check"));
  // The check mark and the arrow share the same spot: on a 320-point screen they cover 288 to 308
  // and 294 to 303. The check mark therefore starts hidden.
  okImageView_->setHidden(true);
  contentView()->addSubview(okImageView_);
  arrowImageView_ = kit::make<kit::ImageView>();
  arrowImageView_->initWithFrame({width - 26, 37, 9, 16});
  arrowImageView_->setImage(kit::Image::imageNamed("3tagMeRightArrow"));
  contentView()->addSubview(arrowImageView_);
}

std::string VZShopTableCell::distanceText(const VZShopProfileItem& shop) const {
  if (isRecommend_) {
    const auto lat = shop.store_latitude, lon = shop.store_longitude;
    if (!lat || !lon) return {};
    const double metres = VZLocationModel::shareIntance()->getUserLocationDistanceWithLa(*lat, *lon);
    // 850 metres reads "850m" and 1500 reads "1.5km"; the service's own distance below keeps a
    // decimal for metres too, giving "850.0m".
    return metres < 1000 ? format("%3.0fm", metres) : format("%3.1fkm", metres / 1000);
  }
  const auto metres = decimalOf(shop.distance);
  if (!metres) return {};
  return *metres < 1000 ? format("%3.1fm", *metres) : format("%3.1fkm", *metres / 1000);
}

void VZShopTableCell::setCellData(const std::shared_ptr<VZShopProfileItem>& shop) {
  // A null shop leaves the row showing whatever it held before.
  if (!shop) return;
  nameLabel_->setText(shop->store_name.value_or(""));
  std::string marks;
  if (shop->store_verify.value_or(0) == 1) marks += "认证 ";
  if (shop->is_coupons.value_or(0) == 1) marks += "券 ";
  if (shop->is_red.value_or(0) == 1) marks += "红包 ";
  if (shop->is_subscribe.value_or(0) == 1) marks += "可预约";
  marksLabel_->setText(marks);
  countLabel_->setText("帖子 " + std::to_string(shop->post_num.value_or(0)) + "  预约 " +
                       std::to_string(shop->subscribe_count.value_or(0)));
  // The address stands in only when the area has no value; an area that is an empty text is shown
  // as it is.
  areaLabel_->setText(shop->store_area.value_or(shop->store_address.value_or("")));
  distanceLabel_->setText(distanceText(*shop));
  // The default logo goes in first because a reused row would otherwise keep the previous shop's
  // picture while loading, or for good when this shop has no web logo.
  logoView_->setImage(kit::Image::imageNamed("3tag_shop_default"));
  // A prefix test, so "https" passes as well.
  if (shop->store_logo && shop->store_logo->rfind("http", 0) == 0)
    lq::setImageWithURL(logoView_, *shop->store_logo, nullptr);
}
