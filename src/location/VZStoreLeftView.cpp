/*
 * Shows the located city on a label under a transparent button and passes taps and location
 * results to the delegate. A position the shared model already holds is used at once; otherwise
 * locating starts and the answer arrives through the callbacks. Both ways of success end in
 * located().
 */
#include "location/VZStoreLeftView.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/text/Font.h"

void VZStoreLeftView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  placeLabel_ = kit::make<kit::Label>();
  placeLabel_->initWithFrame({0, 0, frame.size.width, frame.size.height});
  placeLabel_->setBackgroundColor(kit::Color::clearColor());
  placeLabel_->setTextColor(colorWithHex(0x666666));
  placeLabel_->setFont(kit::Font::system(14));
  placeLabel_->setTextAlignment(kit::TextAlignment::Right);
  placeLabel_->setText("城市");
  addSubview(placeLabel_);
  button_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button_->setFrame({0, 0, frame.size.width, frame.size.height});
  button_->addTarget(
      this,
      [this] {
        if (auto d = delegate()) d->onSelectCityClick();
      },
      kit::ControlEventTouchUpInside);
  // Added after the label and of the same size, the button lies on top and takes touches over the
  // whole frame.
  addSubview(button_);

  auto model = VZLocationModel::shareIntance();
  if (model->userLocation())
    located();
  else
    model->startMALocation(std::weak_ptr<locationDelegate>(self<VZStoreLeftView>()));
}

void VZStoreLeftView::didMAlocationSuccess(const std::shared_ptr<kit::Location>&) {
  located();
}

void VZStoreLeftView::located() {
  // Posted for every position, even when the names are still missing; in that case the label keeps
  // its text and the delegate is not called.
  kit::NotificationCenter::defaultCenter().post("UserLocationSuccessName");
  auto model = VZLocationModel::shareIntance();
  if (model->province() && model->city()) {
    placeLabel_->setText(*model->city());
    if (auto d = delegate()) d->getUserProvinceName(*model->province(), *model->city());
  }
}

void VZStoreLeftView::didMALocationFailWithError(const std::optional<kit::Error>& error) {
  placeLabel_->setText("失败");
  if (auto d = delegate()) d->onGetUserLocationFailed(error);
}
