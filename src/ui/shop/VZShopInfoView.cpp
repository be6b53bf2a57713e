/*
 * Lays out a shop's contact block in one of two forms, chosen by which initWithFrame is called: a
 * full one with logo, stars, address and distance, and a short one for a subscribe order with
 * logo, name and status. Both read the phone numbers, create the views and then set the frames, in
 * that order, since the layout depends on texts, fonts and which views exist. Button taps go to
 * the delegate or open a sheet of phone numbers. The full form also requests the location, whose
 * arrival fills in the distance and refits the address beside it.
 */
#include "ui/shop/VZShopInfoView.h"

#include <nlohmann/json.hpp>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "lq/HTTPRequest.h"
#include "lq/views/StarRatingView.h"
#include "service/VZInterface.h"
#include "service/location/VZShopDistance.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZShopProfileItem.h"
#include "ui/VZRoutes.h"
#include "ui/shop/VZShopInfoViewDelegate.h"
#include "ui/shop/VZShopStars.h"

namespace {

constexpr double kSide = 15;
constexpr double kButtonGap = 24;
constexpr double kButtonHeight = 28;
constexpr double kAloneWidth = 128;
constexpr double kLineHeight = 15;
constexpr double kDistanceWidth = 50;

// The side is appended twice to the logo's name: "a.png" with side "40" gives the base address
// followed by "a.png_40_40". A missing base or logo is replaced by the text "(null)".
std::string logoAddress(const std::optional<std::string>& logo, const char* side) {
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)");
  return base + logo.value_or("(null)") + "_" + side + "_" + side;
}

double textWidth(const std::string& text, const kit::Font& font) {
  // The limit of 1e6 points is far wider than a real text, so the measured width is that of a
  // single unwrapped line.
  return VZStringUtil::getSizeWith(text, font, {1e6, kLineHeight}).width;
}

}  // namespace

void VZShopInfoView::initWithFrame(const kit::Rect& frame, const std::shared_ptr<VZMantleStoreItem>& storeInfo,
                                   const std::shared_ptr<VZShopProfileItem>& shopProfile) {
  kit::View::initWithFrame(frame);
  // The store record wins when both are passed, and isMantleStore_ remembers the choice for
  // shopFields.
  if (storeInfo) {
    storeItem_ = storeInfo;
    isMantleStore_ = true;
    readPhoneNumbers(storeInfo->store_phone_first, storeInfo->store_phone_second);
  } else {
    shopProfileItem_ = shopProfile;
    isMantleStore_ = false;
    if (shopProfile) readPhoneNumbers(shopProfile->store_phone_first, shopProfile->store_phone_second);
  }
  setUpShopInfoViews();
  makeConstraints();
}

void VZShopInfoView::initWithFrame(const kit::Rect& frame, const std::string& statusStr,
                                   const std::shared_ptr<VZSubscribeOrderInfo>& subscribe) {
  kit::View::initWithFrame(frame);
  subScribeItem_ = subscribe;
  // A null order is accepted: there are then no numbers, the name is empty and the phone button
  // does nothing when tapped.
  if (subscribe) readPhoneNumbers(subscribe->store_phone_first, subscribe->store_phone_second);
  setUpRefundShopinfoViewsWith(statusStr);
  makeRefundConstraints();
}

void VZShopInfoView::readPhoneNumbers(const std::optional<std::string>& first,
                                      const std::optional<std::string>& second) {
  // A text that isNONil turns down is stored as none, so phoneAction only has to test whether a
  // number is present.
  const auto util = VZStringUtil::shareInstance();
  phoneNum1_ = util->isNONil(first) ? first : std::nullopt;
  phoneNum2_ = util->isNONil(second) ? second : std::nullopt;
}

// Brings both record types into one set of fields, so that neither the set-up nor the distance
// code has to ask which one was passed. With no record the fields are returned as they were
// constructed.
VZShopInfoView::ShopFields VZShopInfoView::shopFields() const {
  ShopFields fields;
  if (isMantleStore_ && storeItem_) {
    if (storeItem_->extinfo) fields.logo = storeItem_->extinfo->logo;
    fields.name = storeItem_->store_name;
    fields.address = storeItem_->store_address;
    fields.verified = storeItem_->store_verify.value_or(0) == 1;
    // Only store_type 1 clears this flag, and with it the phone button in setUpShopInfoViews. An
    // absent type counts as 0, so the button stays.
    fields.premises = storeItem_->store_type.value_or(0) != 1;
    fields.latitude = storeItem_->store_latitude;
    fields.longitude = storeItem_->store_longitude;
  } else if (shopProfileItem_) {
    fields.logo = shopProfileItem_->store_logo;
    fields.name = shopProfileItem_->store_name;
    fields.address = shopProfileItem_->store_address;
    fields.verified = shopProfileItem_->store_verify.value_or(0) == 1;
    fields.premises = shopProfileItem_->store_type.value_or(0) != 1;
    fields.latitude = shopProfileItem_->store_latitude;
    fields.longitude = shopProfileItem_->store_longitude;
  }
  return fields;
}

std::shared_ptr<kit::Button> VZShopInfoView::outlinedButton(const std::string& title,
                                                            void (VZShopInfoView::*action)()) {
  auto button = kit::make<kit::Button>();
  // The empty frame is provisional; placeButtons gives the button its place, in either form of the
  // view.
  button->initWithFrame({0, 0, 0, 0});
  button->setTitle(title, kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(13));
  button->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  button->layer()->setCornerRadius(2);
  button->layer()->setBorderWidth(0.5);
  button->layer()->setBorderColor(colorWithHex(0x666666));
  // The view owns the button and the button keeps this closure, so the view is handed to the guard
  // as a weak reference.
  button->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZShopInfoView>(), [this, action] { (this->*action)(); })),
      kit::ControlEventTouchUpInside);
  addSubview(button);
  return button;
}

void VZShopInfoView::setUpShopInfoViews() {
  const auto fields = shopFields();
  titleLabel_ = vzlabel::clear({}, 12, 0x999999);
  titleLabel_->setText("商家信息");
  addSubview(titleLabel_);
  titleLine_ = kit::make<kit::View>();
  titleLine_->initWithFrame({0, 0, 0, 0});
  titleLine_->setBackgroundColor(colorWithHex(0xDFDFDF));
  addSubview(titleLine_);

  // This button carries the logo, name, mark, stars and arrow as subviews, so makeConstraints
  // gives their frames in the button's coordinates, not the view's.
  shopbackButton_ = kit::make<kit::Button>();
  shopbackButton_->initWithFrame({0, 0, 0, 0});
  shopbackButton_->setBackgroundColor(kit::Color::clearColor());
  shopbackButton_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZShopInfoView>(), [this] { clickBackButton(); })),
      kit::ControlEventTouchUpInside);
  addSubview(shopbackButton_);
  shopLogoImageView_ = kit::make<kit::ImageView>();
  shopLogoImageView_->initWithFrame({0, 0, 0, 0});
  // Just under half of the 39-point side set in makeConstraints, which makes the logo almost
  // round; change the two together.
  shopLogoImageView_->layer()->setCornerRadius(19);
  shopLogoImageView_->setClipsToBounds(true);
  imageWithUrlStr(shopLogoImageView_, logoAddress(fields.logo, "40"), kit::Image::imageNamed("3tag_shop_default"));
  shopbackButton_->addSubview(shopLogoImageView_);
  shopNameLabel_ = vzlabel::clear({}, 14, 0x333333);
  shopNameLabel_->setText(fields.name.value_or(""));
  shopbackButton_->addSubview(shopNameLabel_);
  // Created for a verified shop only; makeConstraints skips the mark when the pointer is null.
  if (fields.verified) {
    certifiImageView_ = kit::make<kit::ImageView>();
    certifiImageView_->initWithImage(kit::Image::imageNamed("store_idenmark.png"));
    certifiImageView_->setBackgroundColor(kit::Color::clearColor());
    shopbackButton_->addSubview(certifiImageView_);
  }
  starView_ = vzshopstars::gradeStars({0, 0, 80, 13});
  shopbackButton_->addSubview(starView_);
  rightArrowImageView_ = kit::make<kit::ImageView>();
  rightArrowImageView_->initWithImage(kit::Image::imageNamed("3tagMeRightArrow"));
  shopbackButton_->addSubview(rightArrowImageView_);

  // Leaving phoneButton_ null is what tells placeButtons to centre the service button alone.
  if (fields.premises) phoneButton_ = outlinedButton("店铺电话", &VZShopInfoView::phoneAction);
  onlineServiceButton_ = outlinedButton("联系客服", &VZShopInfoView::onlineServiceAction);
  addressIcon_ = kit::make<kit::ImageView>();
  addressIcon_->initWithImage(kit::Image::imageNamed("3tagShopLocation"));
  addSubview(addressIcon_);
  shopAddressLabel_ = vzlabel::clear({}, 12, 0x666666);
  shopAddressLabel_->setText(fields.address.value_or(""));
  addSubview(shopAddressLabel_);
  distanceLabel_ = vzlabel::clear({}, 12, 0x666666);
  distanceLabel_->setTextAlignment(kit::TextAlignment::Right);
  addSubview(distanceLabel_);

  // Requested last, when the labels that the location callback writes to exist.
  VZLocationModel::shareIntance()->startMALocation(weakSelf<VZShopInfoView>());
}

void VZShopInfoView::placeButtons(double top) {
  const double width = bounds().size.width;
  if (phoneButton_) {
    // The two buttons share what the margins and the gap leave. At a width of 375 each is (375 -
    // 30 - 24) / 2 = 160.5 wide; the second starts at 199.5 and ends at 360, the right margin.
    const double each = (width - 2 * kSide - kButtonGap) / 2;
    phoneButton_->setFrame({kSide, top, each, kButtonHeight});
    onlineServiceButton_->setFrame({kSide + each + kButtonGap, top, each, kButtonHeight});
  } else {
    onlineServiceButton_->setFrame({(width - kAloneWidth) / 2, top, kAloneWidth, kButtonHeight});
  }
}

void VZShopInfoView::makeConstraints() {
  const double width = bounds().size.width;
  titleLabel_->setFrame({kSide, 13, 100, 15});
  titleLine_->setFrame({kSide, 35, width - kSide, 0.5});
  shopbackButton_->setFrame({0, titleLine_->frame().maxY(), width, 50});
  shopLogoImageView_->setFrame({kSide, 11, 39, 39});
  const double nameLeft = shopLogoImageView_->frame().maxX() + 10;
  const double screenWidth = kit::Screen::main().bounds().size.width;
  // The name is as wide as its text but capped to leave room for the mark and the arrow. With view
  // and screen 375 wide the cap is 235: the name runs from 64 to 299, the mark from 309 to 339,
  // and the arrow starts at 345.
  const double nameWidth = std::min(textWidth(shopNameLabel_->text(), shopNameLabel_->font()), screenWidth - 140);
  shopNameLabel_->setFrame({nameLeft, 13, nameWidth, kLineHeight});
  if (certifiImageView_) certifiImageView_->setFrame({nameLeft + nameWidth + 10, 14, 30, 14});
  starView_->setFrame({nameLeft - 3, 13 + kLineHeight + 7, 80, 13});
  rightArrowImageView_->setFrame({width - 10 - 20, 21, 20, 20});

  const double buttonsTop = shopbackButton_->frame().maxY() + 16;
  placeButtons(buttonsTop);
  // Both arrangements of placeButtons are kButtonHeight high, so the address line does not move
  // when the phone button is absent. The sum is 35.5 + 50 + 16 + 28 = 129.5.
  const double lineTop = buttonsTop + kButtonHeight;
  addressIcon_->setFrame({kSide, lineTop + 18, 10, 13});
  // A provisional width, used until getDistanceWithLocation knows the text and refits the label.
  distanceLabel_->setFrame({width - kSide - kDistanceWidth, lineTop + 16, kDistanceWidth, kLineHeight});
  const double addressLeft = addressIcon_->frame().maxX() + 6;
  // The address takes the space between its icon and a 20-point gap before the distance, so the
  // distance label must have its frame first.
  shopAddressLabel_->setFrame(
      {addressLeft, lineTop + 16, distanceLabel_->frame().origin.x - 20 - addressLeft, kLineHeight});
}

// This form creates no distance label and starts no location request; getDistanceWithLocation
// returns early when that label is missing.
void VZShopInfoView::setUpRefundShopinfoViewsWith(const std::string& statusStr) {
  shopLogoImageView_ = kit::make<kit::ImageView>();
  shopLogoImageView_->initWithFrame({0, 0, 0, 0});
  shopLogoImageView_->layer()->setCornerRadius(16);
  shopLogoImageView_->setClipsToBounds(true);
  imageWithUrlStr(shopLogoImageView_, logoAddress(subScribeItem_ ? subScribeItem_->store_logo : std::nullopt, "35"),
                  kit::Image::imageNamed("3tag_shop_default"));
  addSubview(shopLogoImageView_);
  shopNameLabel_ = vzlabel::clear({}, 14, 0x333333);
  shopNameLabel_->setText(subScribeItem_ ? subScribeItem_->store_name.value_or("") : "");
  addSubview(shopNameLabel_);
  statusLabel_ = vzlabel::clear({}, 14, 0xFF4770);
  statusLabel_->setBackgroundColor(kit::Color::whiteColor());
  statusLabel_->setTextAlignment(kit::TextAlignment::Right);
  statusLabel_->setText(statusStr);
  addSubview(statusLabel_);
  phoneButton_ = outlinedButton("店铺电话", &VZShopInfoView::phoneAction);
  // Runs the same action as the "联系客服" button of the full form, so the delegate gets the same two
  // calls from either.
  onlineServiceButton_ = outlinedButton("进入店铺", &VZShopInfoView::onlineServiceAction);
}

void VZShopInfoView::makeRefundConstraints() {
  const double width = bounds().size.width;
  shopLogoImageView_->setFrame({kSide, 10, 33, 33});
  // Centres the 15-point text line on the 33-point logo: 10 + (33 - 15) / 2 = 19.
  const double lineTop = 10 + (33 - kLineHeight) / 2;
  statusLabel_->setFrame({width - kSide - 60, lineTop, 60, kLineHeight});
  const double nameLeft = shopLogoImageView_->frame().maxX() + 7;
  shopNameLabel_->setFrame({nameLeft, lineTop, statusLabel_->frame().origin.x - 20 - nameLeft, kLineHeight});
  placeButtons(shopLogoImageView_->frame().maxY() + 10);
}

void VZShopInfoView::setShotPhoneAndOnlinService() {
  // The buttons are disabled rather than removed, so the layout stays as it is. The phone button
  // may be absent, hence the test.
  if (phoneButton_) phoneButton_->setEnabled(false);
  if (onlineServiceButton_) onlineServiceButton_->setEnabled(false);
}

void VZShopInfoView::clickBackButton() {
  if (auto d = delegate()) d->clickStoreName();
}

void VZShopInfoView::onlineServiceAction() {
  // One strong reference serves both calls, so the delegate cannot go away between them.
  auto d = delegate();
  if (!d) return;
  d->clickOnlineService();
  d->clickRefundOfEnterStore();
}

std::shared_ptr<kit::Window> VZShopInfoView::mainWindow() const {
  return VZRoutes::mainWindow();
}

void VZShopInfoView::phoneAction() {
  // Collects the numbers that are present, first before second; with none, no sheet is opened.
  std::vector<std::string> numbers;
  for (const auto& number : {phoneNum1_, phoneNum2_})
    if (number) numbers.push_back(*number);
  if (numbers.empty()) return;
  auto sheet = kit::make<kit::ActionSheet>();
  // The numbers themselves are the button titles, which is how clickedButtonAtIndex learns what to
  // dial.
  sheet->initWithTitle(std::string("拨打电话咨询"), weakSelf<VZShopInfoView>(), std::string("取消"), std::nullopt,
                       numbers);
  sheet->showInView(mainWindow());
}

void VZShopInfoView::clickedButtonAtIndex(kit::ActionSheet& sheet, long index) {
  // The choice is recognised by its title, not its index, so the cancel text here must stay the
  // same as the one given in phoneAction.
  const std::string title = sheet.buttonTitleAtIndex(index);
  if (title.empty() || title == "取消") return;
  // The number is percent-encoded into the address: a text from the service is no part of its syntax.
  kit::Application::sharedApplication().openURL("telprompt://" + lq::form::percentEscape(title));
}

void VZShopInfoView::didMAlocationSuccess(const std::shared_ptr<kit::Location>&) {
  // The location passed in is not needed: VZLocationModel is asked for the distance and is given
  // only the shop's coordinates.
  getDistanceWithLocation();
}

void VZShopInfoView::getDistanceWithLocation() {
  if (!distanceLabel_) return;
  const auto fields = shopFields();
  // Without both coordinates no distance can be computed, and the label keeps the text and width
  // it has.
  if (!fields.latitude || !fields.longitude) return;
  const double metres =
      VZLocationModel::shareIntance()->getUserLocationDistanceWithLa(*fields.latitude, *fields.longitude);
  distanceLabel_->setText(vzshopdistance::measured(metres));
  const double width = bounds().size.width;
  // The width is refitted to the new text with 10 points to spare, while the right edge stays at
  // the margin. A text 40 points wide in a 375-point view gives a label 50 wide starting at x =
  // 310.
  const double distanceWidth = textWidth(distanceLabel_->text(), distanceLabel_->font()) + 10;
  auto frame = distanceLabel_->frame();
  distanceLabel_->setFrame({width - kSide - distanceWidth, frame.origin.y, distanceWidth, kLineHeight});
  auto address = shopAddressLabel_->frame();
  // The address gives up or gains the difference. With the distance starting at 310 and the
  // address at 31, its width becomes 310 - 20 - 31 = 259.
  address.size.width = distanceLabel_->frame().origin.x - 20 - address.origin.x;
  shopAddressLabel_->setFrame(address);
}
