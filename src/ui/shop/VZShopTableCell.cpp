/*
 * Fills and lays out a reusable table row for one shop. Creation builds the subviews once, most of
 * them without a final frame; setCellData then stores the shop, writes the texts, starts the
 * picture load and asks for a layout. layoutSubviews works out frames from the row's size and the
 * stored shop, and decides there which marks show, because the name's width depends on the star
 * badge. The isRecommend flag picks the source of the distance, so it has to be set before
 * setCellData.
 */
#include "ui/shop/VZShopTableCell.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/TableView.h"
#include "kit/system/Device.h"
#include "service/VZInterface.h"
#include "service/location/VZLocationModel.h"
#include "service/location/VZShopDistance.h"
#include "service/records/VZShopProfileItem.h"
#include "ui/shop/VZStarStoreSignal.h"
#include "ui/shop/identificationView.h"

namespace {

constexpr double kPictureWidth = 90;
constexpr double kPictureHeight = 70;
constexpr double kLeft = 10;
// Left edge of the text column: 10 + 90 + 10 = 110. nameWidth repeats this 110 as a plain number,
// so a change here has to be made there too.
constexpr double kTextLeft = kLeft + kPictureWidth + 10;
constexpr double kNameHeight = 16;
constexpr double kSmallHeight = 12;

std::shared_ptr<kit::Label> label(double size, int64_t colour, kit::Color background = kit::Color::whiteColor()) {
  auto l = vzlabel::make({}, size, colour);
  l->setBackgroundColor(background);
  return l;
}

// The decimal a text starts with, as the platform reads a number from a text.
std::optional<double> decimalOf(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text->c_str(), &end);
  // strtod leaves `end` at the start when it finds no number. "12.5km" gives 12.5, while "abc"
  // gives no value rather than a distance of 0.
  if (end == text->c_str()) return std::nullopt;
  return v;
}

// Keeps what follows the last dash: "A-B-C" gives "C". An area without a dash comes back whole,
// and one that ends in a dash gives an empty text.
std::string lastAreaPart(const std::string& area) {
  const auto dash = area.rfind('-');
  return dash == std::string::npos ? area : area.substr(dash + 1);
}

}  // namespace

void VZShopTableCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::whiteColor());
  contentView()->setBackgroundColor(kit::Color::whiteColor());
  if (kit::Device::current().systemVersionNumber() < 7) {
    auto frame = contentView()->frame();
    frame.size.height = 90;
    contentView()->setFrame(frame);
  }
  // The two picker marks keep the places computed from this screen width, since layoutSubviews
  // moves the line but not them. On a 375 wide screen the check mark starts at 343 and the arrow
  // at 349.
  const double width = kit::Screen::main().bounds().size.width;

  postImage_ = kit::make<kit::ImageView>();
  postImage_->initWithFrame({kLeft, 10, kPictureWidth, kPictureHeight});
  postImage_->setContentMode(kit::ContentMode::ScaleAspectFill);
  postImage_->setClipsToBounds(true);
  postImage_->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  contentView()->addSubview(postImage_);
  storeIdentify_ = kit::make<kit::ImageView>();
  storeIdentify_->initWithImage(kit::Image::imageNamed("3tag_pro_drop.png"));
  storeIdentify_->setHidden(true);
  contentView()->addSubview(storeIdentify_);

  lblStoreName_ = label(14, 0x333333, kit::Color::clearColor());
  contentView()->addSubview(lblStoreName_);
  starSignal_ = VZStarStoreSignal::VZStarStoreSignalWithTextFont(vzfont::appFont(11), colorWithHex(0xF9446C));
  starSignal_->setHidden(true);
  contentView()->addSubview(starSignal_);
  iftView_ = kit::make<identificationView>();
  iftView_->init();
  contentView()->addSubview(iftView_);

  lblStoreOrder_ = label(11, 0x666666);
  lblStoreOrder_->setText("订单");
  lblStoreOrderNum_ = label(11, 0x666666);
  lblStorePost_ = label(11, 0x666666);
  lblStorePost_->setText("发帖");
  lblStorePostNum_ = label(11, 0x666666);
  lblStoreArea_ = label(11, 0x999999);
  lblStoreDistance_ = label(10, 0x999999);
  lblStoreDistance_->setTextAlignment(kit::TextAlignment::Right);
  for (const auto& l :
       {lblStoreOrder_, lblStoreOrderNum_, lblStorePost_, lblStorePostNum_, lblStoreArea_, lblStoreDistance_})
    contentView()->addSubview(l);
  line1_ = vzview::filled({0, 0, width, 0.5}, colorWithHex(0xE5E5E5));
  contentView()->addSubview(line1_);

  // A shop picker's marks, at the row's right end; hidden until a picker shows one.
  okImageView_ = vzview::picture({width - 32, 35, 20, 20}, kit::Image::imageNamed("shop_check"));
  okImageView_->setHidden(true);
  contentView()->addSubview(okImageView_);
  arrowImageView_ = vzview::picture({width - 26, 37, 9, 16}, kit::Image::imageNamed("3tagMeRightArrow"));
  arrowImageView_->setHidden(true);
  contentView()->addSubview(arrowImageView_);
}

// The recommended mode measures from the user's position and needs both coordinates; the other
// mode parses the shop's own distance text. Each mode has its own formatter in vzshopdistance, and
// either gives an empty text when its input is missing.
std::string VZShopTableCell::distanceText(const VZShopProfileItem& shop) const {
  if (isRecommend_) {
    const auto lat = shop.store_latitude, lon = shop.store_longitude;
    if (!lat || !lon) return {};
    const double metres = VZLocationModel::shareIntance()->getUserLocationDistanceWithLa(*lat, *lon);
    return vzshopdistance::measured(metres);
  }
  const auto metres = decimalOf(shop.distance);
  if (!metres) return {};
  return vzshopdistance::served(*metres);
}

std::string VZShopTableCell::pictureAddress(const VZShopProfileItem& shop) {
  std::string address = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("");
  // The logo is dereferenced only after this check accepts it; otherwise the first post picture is
  // tried. The size suffix is added in every case, after whichever path was chosen.
  if (VZStringUtil::shareInstance()->isNONil(shop.store_logo))
    address += *shop.store_logo;
  else if (shop.post_image_id1)
    address += *shop.post_image_id1;
  return address + "_150_150";
}

double VZShopTableCell::nameWidth(double needed, double rowWidth, bool starShop) {
  // A star shop's name gives up room for the 40 wide badge. In a 375 wide row a name needing 222
  // keeps it, as 222 + 153 is not above 375; one needing 223 is cut to 217, and the badge then
  // runs from 110 + 217 + 2 = 329 to 369. Without a badge the limit is 375 - 110 = 265, which
  // reaches the row's right edge.
  if (starShop) return needed + 153 > rowWidth ? rowWidth - 158 : needed;
  return needed + 110 > rowWidth ? rowWidth - 110 : needed;
}

void VZShopTableCell::setCellData(const std::shared_ptr<VZShopProfileItem>& shop) {
  if (!shop) return;
  // Stored before anything else because layoutSubviews reads the shop from here, not from a
  // parameter.
  object_ = shop;
  lblStoreName_->setText(shop->store_name.value_or(""));
  lblStorePostNum_->setText(std::to_string(shop->post_num.value_or(0)));
  lblStoreOrderNum_->setText(std::to_string(shop->subscribe_count.value_or(0)));
  // A measured distance needs both coordinates; without them the label keeps its text.
  if (!isRecommend_ || (shop->store_latitude && shop->store_longitude)) lblStoreDistance_->setText(distanceText(*shop));
  lblStoreArea_->setText(lastAreaPart(shop->store_area.value_or("")));
  auto weak = weakSelf<VZShopTableCell>();
  // The callback may come after the row is gone, hence the guard around the raw `this`. A load
  // that yields no image leaves the picture view as it is.
  imageWithUrlStr(postImage_, pictureAddress(*shop), kit::Image::imageNamed("3tagStoreBasedPost.png"), nullptr,
                  kit::guard(weak, [this](kit::ImagePtr image, std::optional<kit::Error>, lq::ImageCacheType, bool,
                                          const std::string&) {
                    if (image) postImage_->setImage(image);
                  }));
  // A reused row of unchanged size might otherwise get no layout pass and keep the previous shop's
  // marks and name width.
  setNeedsLayout();
}

void VZShopTableCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const auto size = bounds().size;
  contentView()->setFrame({0, 0, size.width, size.height});
  const kit::Rect picture{kLeft, (size.height - kPictureHeight) / 2, kPictureWidth, kPictureHeight};
  postImage_->setFrame(picture);
  // The verified mark is drawn at its image's natural size, 3 points out over the picture's top
  // left corner; without an image its size is zero.
  const auto markSize = storeIdentify_->image() ? storeIdentify_->image()->size() : kit::Size{0, 0};
  storeIdentify_->setFrame({picture.origin.x - 3, picture.origin.y - 3, markSize.width, markSize.height});

  const auto& shop = object_;
  // A missing store_verify counts as 0, so only an explicit 1 shows the mark.
  storeIdentify_->setHidden(!shop || shop->store_verify.value_or(0) != 1);
  const bool starShop = shop && shop->star_ac && *shop->star_ac == 1;
  starSignal_->setHidden(!starShop);
  const std::string name = shop ? shop->store_name.value_or("") : "";
  // The 5 extra points are part of the width handed to nameWidth, so they count towards its
  // limits.
  const double needed = VZStringUtil::getLabelLength(name, lblStoreName_->font(), kNameHeight) + 5;
  const double w = nameWidth(needed, size.width, starShop);
  lblStoreName_->setFrame({kTextLeft, picture.origin.y, w, kNameHeight});
  const auto badge = starSignal_->bounds().size;
  // Only the position is set here; the badge keeps its own size. At 16 high, the same as the name
  // line, its vertical offset is 0.
  starSignal_->setFrame(
      {kTextLeft + w + 2, picture.origin.y + (kNameHeight - badge.height) / 2, badge.width, badge.height});
  if (shop) iftView_->fillIdentifyViewWithItem(shop);

  // The lines stack downwards from the picture's top, each 5 points below the one before. In a 90
  // high row the picture and the name start at 10, and the strip at 10 + 16 + 5 = 31.
  const double stripTop = picture.origin.y + kNameHeight + 5;
  iftView_->setFrame({kTextLeft, stripTop, identificationView::kWidth, identificationView::kHeight});
  const double countsTop = stripTop + identificationView::kHeight + 5;
  lblStoreOrder_->setFrame({kTextLeft, countsTop, 22, kSmallHeight});
  lblStoreOrderNum_->setFrame({kTextLeft + 22 + 7, countsTop, 50, kSmallHeight});
  // With the picture ending at 100, the post caption starts at 200 and its number at 229, clear of
  // the booking number, which spans 139 to 189.
  lblStorePost_->setFrame({picture.maxX() + 100, countsTop, 22, kSmallHeight});
  lblStorePostNum_->setFrame({picture.maxX() + 100 + 22 + 7, countsTop, 50, kSmallHeight});
  const double areaTop = countsTop + kSmallHeight + 5;
  lblStoreArea_->setFrame({kTextLeft, areaTop, 100, kSmallHeight});
  lblStoreDistance_->setFrame({size.width - 11 - 100, areaTop, 100, kSmallHeight});
  line1_->setFrame({0, size.height - 0.5, size.width, 0.5});
}

// Blanks only what setCellData writes; the two captions are set once at creation and have to
// survive reuse. Clearing the distance matters most: setCellData skips it for a recommended shop
// without coordinates, so the previous shop's distance would stay.
void VZShopTableCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  for (const auto& l : {lblStoreDistance_, lblStoreArea_, lblStoreName_, lblStoreOrderNum_, lblStorePostNum_})
    l->setText("");
  postImage_->setImage(nullptr);
}

std::shared_ptr<VZShopTableCell> VZShopTableCell::recommendedRow(kit::TableView& table, const std::string& identifier,
                                                                 const std::shared_ptr<VZShopProfileItem>& shop) {
  auto cell = vzcells::reusable<VZShopTableCell>(
      table, identifier, kit::TableViewCellStyle::Default,
      [&](VZShopTableCell& made) { made.setSelectionStyle(kit::TableViewCellSelectionStyle::None); });
  // Set on reused rows as well as new ones, and ahead of the fill, which reads it to choose the
  // distance.
  cell->setIsRecommend(true);
  if (shop) cell->setCellData(shop);
  return cell;
}
