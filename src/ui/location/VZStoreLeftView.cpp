/*
 * Draws the city button and drives the location lookup behind it. Setup ends by asking the shared
 * model: a location it already holds is used at once, otherwise the view registers itself as the
 * listener and waits for a callback. Both ways of success meet in getUserCity, which copies the
 * names, posts the notification and then tells the delegate.
 */
#include "ui/location/VZStoreLeftView.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/views/TapGestureRecognizer.h"

void VZStoreLeftView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setupView();
}

void VZStoreLeftView::setupView() {
  const double h = frame().size.height;
  auto arrow = kit::Image::imageNamed("citySelectV");
  placeLabel_ = vzlabel::make({0.5, (h - 30) / 2 - 1, 43, 30}, 14, 0x666666);
  placeLabel_->setText("城市");
  placeLabel_->setTextAlignment(kit::TextAlignment::Right);
  placeLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  addSubview(placeLabel_);

  const kit::Rect label = placeLabel_->frame();
  // Without the arrow picture a height of 6 stands in. In a 44-point bar that puts the arrow at
  // (44 - 6) / 2 - 1 = 18, and its left edge at 0.5 + 43 + 4 = 47.5.
  const double arrowHeight = arrow ? arrow->size().height : 6;
  arrowView_ = vzview::picture({label.origin.x + label.size.width + 4, (h - arrowHeight) / 2 - 1, 11, 6}, arrow);
  addSubview(arrowView_);

  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weakSelf<VZStoreLeftView>(), [this](kit::GestureRecognizer&) { selcetCity(); }));
  addGestureRecognizer(tap);

  // This can report within initWithFrame when the model already holds a location, so a delegate
  // must be set before that call to hear it.
  startUserLocation();
}

void VZStoreLeftView::startUserLocation() {
  auto model = VZLocationModel::shareIntance();
  if (model->userLocation())
    getUserCity();
  else
    model->startMALocation(std::weak_ptr<locationDelegate>(self<VZStoreLeftView>()));
}

void VZStoreLeftView::getUserCity() {
  auto model = VZLocationModel::shareIntance();
  cityName_ = model->city().value_or("");
  provinceName_ = model->province().value_or("");
  getUserLocationDelegate();
}

void VZStoreLeftView::getUserLocationDelegate() {
  kit::NotificationCenter::defaultCenter().post("UserLocationSuccessName");
  auto util = VZStringUtil::shareInstance();
  // The owner is told only when both names pass the test, but the notification above has gone out
  // by then in either case.
  if (!util->isNONil(provinceName_) || !util->isNONil(cityName_)) return;
  if (auto d = delegate()) d->getUserProvinceName(provinceName_, cityName_);
}

void VZStoreLeftView::didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) {
  // A success without a location changes nothing: the stored names stay and nobody is told.
  if (userLocation) getUserCity();
}

void VZStoreLeftView::didMALocationFailWithError(const std::optional<kit::Error>& error) {
  placeLabel_->setText("失败");
  if (auto d = delegate()) d->onGetUserLocationFailed(error);
}

void VZStoreLeftView::selcetCity() {
  if (auto d = delegate()) d->onSelectCityClick();
}
