/*
 * Drives a row that locates by itself and passes the result on. Initialisation builds the labels
 * and spinner, then asks the shared location model for a place and listens for the application
 * becoming active, which asks again. Both outcomes stop the spinner, settle province_ and city_,
 * and end in report, so the delegate gets a usable pair of names either way and tells them apart
 * by the flag.
 */
#include "location/VZSelectedLocationCell.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/system/Device.h"

namespace {

const std::string kFallbackCity = "北京";

// The row's text for a failed location, by the error's code; none keeps the text on show.
std::optional<std::string> failureText(int64_t code) {
  // Codes outside 0 to 17, such as 18 or -1, match neither line and give no text.
  if (code == 0 || code == 2) return "无法定位,请检查您的网络设置";
  if (code == 1 || (code >= 3 && code <= 17)) return "无法定位,请在手机-设置-隐私-定位服务中打开甲漆坊";
  return std::nullopt;
}

std::shared_ptr<kit::Label> makeLabel(const kit::Rect& frame, int64_t colour, double size) {
  auto label = vzlabel::clear(frame, size, colour);
  label->setAdjustsFontSizeToFitWidth(true);
  return label;
}

}  // namespace

VZSelectedLocationCell::~VZSelectedLocationCell() {
  // The centre knows the observer by its bare address, so the entry must go before the object
  // does.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZSelectedLocationCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const double width = kit::Screen::main().bounds().size.width;
  setBackgroundColor(colorWithHex(0xF2F2F2));
  contentView()->setBackgroundColor(colorWithHex(0xF2F2F2));

  // Starts one point left of the screen and ends one point past it, so the box's side edges stay
  // out of sight: on a width of 375 it runs from -1 to 376.
  auto box = vzview::panel({-1, 12, width + 2, frame().size.height});
  contentView()->addSubview(box);

  locoalWayLabel_ = makeLabel({15, 20, 60, 30}, 0x666666, 12);
  locoalWayLabel_->setText("GPS定位");
  contentView()->addSubview(locoalWayLabel_);

  cityLabel_ = makeLabel({75, 20, 250, 30}, 0x333333, 14);
  cityLabel_->setText("正在定位中...");
  contentView()->addSubview(cityLabel_);

  indicatorView_ = kit::make<kit::ActivityIndicatorView>();
  indicatorView_->initWithActivityIndicatorStyle(kit::ActivityIndicatorViewStyle::Gray);
  indicatorView_->setFrame({170, 20, 20, 20});
  indicatorView_->startAnimating();
  contentView()->addSubview(indicatorView_);

  // Comes after the views are built, because an answer writes to cityLabel_ and indicatorView_
  // without testing them.
  loadLocation();
  observeBecomingActive();
}

void VZSelectedLocationCell::observeBecomingActive() {
  auto& centre = kit::NotificationCenter::defaultCenter();
  // Runs both at initialisation and on each move into a window; dropping the old entry first keeps
  // one registration, so one activation starts one locating.
  centre.removeObserver(this);
  // The stored handler holds the row weakly, so being registered does not keep it alive.
  std::weak_ptr<VZSelectedLocationCell> weak = self<VZSelectedLocationCell>();
  centre.addObserver(this, "AppBecomeActiveSuccessNotificationName", [weak](const kit::Notification&) {
    if (auto row = weak.lock()) row->loadLocation();
  });
}

void VZSelectedLocationCell::willMoveToWindow(kit::Window* newWindow) {
  kit::TableViewCell::willMoveToWindow(newWindow);
  if (newWindow)
    observeBecomingActive();
  else
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZSelectedLocationCell::loadLocation() {
  VZLocationModel::shareIntance()->startMALocation(std::weak_ptr<locationDelegate>(self<VZSelectedLocationCell>()));
}

void VZSelectedLocationCell::stopIndicator() {
  if (indicatorView_->isAnimating()) indicatorView_->stopAnimating();
}

void VZSelectedLocationCell::didMAlocationSuccess(const std::shared_ptr<kit::Location>&) {
  getCity();
}

void VZSelectedLocationCell::getCity() {
  stopIndicator();
  auto model = VZLocationModel::shareIntance();
  province_ = model->province().value_or("");
  city_ = model->city().value_or("");
  cityLabel_->setText(city_);
  auto util = VZStringUtil::shareInstance();
  // Both names must be usable. A city without a province is replaced as well, so the label and the
  // reported pair always agree.
  if (util->isNONil(province_) && util->isNONil(city_)) {
    report(true);
    return;
  }
  city_ = province_ = kFallbackCity;
  cityLabel_->setText(kFallbackCity);
  report(false);
}

void VZSelectedLocationCell::didMALocationFailWithError(const std::optional<kit::Error>& error) {
  stopIndicator();
  // A missing error counts as code 0 and shows the network text; a code without a text changes
  // only the colour.
  if (auto text = failureText(error ? error->code : 0)) cityLabel_->setText(*text);
  cityLabel_->setTextColor(kit::Color::redColor());
  city_ = province_ = kFallbackCity;
  report(false);
}

void VZSelectedLocationCell::report(bool succeed) {
  if (auto d = delegate()) d->locationedProvince(province_, city_, succeed);
}
