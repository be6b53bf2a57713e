/*
 * Builds a share target and brings its taps to one place: the icon button's action and a touch
 * that ends inside the tile both call buttonTapped, which runs the handler and then closes the
 * sheet.
 */
#include "ui/share/ButtonView.h"

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Touch.h"
#include "ui/share/VZShareHiding.h"
#include "ui/share/VZShareSheetParts.h"

void ButtonView::initWithText(const std::string& text, kit::ImagePtr image, Handler handler) {
  initWithFrame(kit::Rect{0, 0, 70, 70});
  text_ = text;
  handler_ = std::move(handler);
  // The button stores this closure and the tile owns the button, so a strong reference here would
  // keep both alive for good.
  std::weak_ptr<ButtonView> weak = self<ButtonView>();
  auto face = vzsharesheet::targetFace(*this, text, image, kit::Rect{0, 55, 70, 15}, [weak] {
    if (auto view = weak.lock()) view->buttonTapped();
  });
  button_ = face.button;
  label_ = face.caption;
}

void ButtonView::buttonTapped() {
  // The handler may drop the last outside reference to this tile; this one keeps activityView_
  // valid for the line after it.
  auto keep = self<ButtonView>();
  if (handler_) handler_(*this);
  if (auto sheet = activityView_.lock()) sheet->hide();
}

bool ButtonView::allowsGestureRecognizerOfAncestor(const kit::GestureRecognizer& recognizer) const {
  // Only a one-tap, one-finger recognizer is refused, so a swipe that starts on a tile can still
  // reach the sheet.
  auto tap = dynamic_cast<const kit::TapGestureRecognizer*>(&recognizer);
  return !(tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1);
}

void ButtonView::touchesEnded(const kit::TouchList& touches, const kit::Event* event) {
  for (const auto& touch : touches) {
    if (touch && pointInside(touch->locationInView(this), event)) {
      buttonTapped();
      return;
    }
  }
  kit::View::touchesEnded(touches, event);
}
