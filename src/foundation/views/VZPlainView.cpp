#include "foundation/views/VZPlainView.h"

#include "kit/core/Make.h"

namespace vzview {

std::shared_ptr<kit::View> filled(const kit::Rect& frame, std::optional<kit::Color> colour) {
  auto view = kit::make<kit::View>();
  view->initWithFrame(frame);
  view->setBackgroundColor(colour);
  return view;
}

std::shared_ptr<kit::ImageView> picture(const kit::Rect& frame, kit::ImagePtr image) {
  auto view = kit::make<kit::ImageView>();
  view->initWithFrame(frame);
  view->setImage(std::move(image));
  return view;
}

}  // namespace vzview
