/*
 * Makes plain views that differ only in their look: a fill, a bordered white panel or an image.
 * The panel form that takes a frame styles its new view through the other one, so restyling
 * existing views and making new ones cannot drift apart.
 */
#include "foundation/views/VZPlainView.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Make.h"
#include "kit/views/Layer.h"

namespace vzview {

std::shared_ptr<kit::View> filled(const kit::Rect& frame, std::optional<kit::Color> colour) {
  auto view = kit::make<kit::View>();
  view->initWithFrame(frame);
  view->setBackgroundColor(colour);
  return view;
}

void panel(kit::View& view) {
  view.setBackgroundColor(kit::Color::whiteColor());
  view.layer()->setBorderWidth(0.5);
  view.layer()->setBorderColor(colorWithHex(0xDFDFDF));
}

std::shared_ptr<kit::View> panel(const kit::Rect& frame) {
  auto view = kit::make<kit::View>();
  view->initWithFrame(frame);
  panel(*view);
  return view;
}

std::shared_ptr<kit::ImageView> picture(const kit::Rect& frame, kit::ImagePtr image) {
  auto view = kit::make<kit::ImageView>();
  view->initWithFrame(frame);
  view->setImage(std::move(image));
  return view;
}

}  // namespace vzview
