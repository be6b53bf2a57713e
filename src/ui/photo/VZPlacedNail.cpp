/*
 * Stacks an optional GIF view on a still image view, then places and turns the two as one.
 */
#include "ui/photo/VZPlacedNail.h"

#include "kit/controls/ImageView.h"
#include "ui/photo/GifView.h"

namespace vzplacednail {

std::shared_ptr<kit::ImageView> make(const kit::ImagePtr& still, const std::string& gifPath, kit::Size size,
                                     kit::Point center, double angle, double interval) {
  std::shared_ptr<GifView> gif;
  if (!gifPath.empty()) {
    gif = kit::make<GifView>();
    gif->initWithFrame({0, 0, size.width, size.height}, gifPath, interval);
    if (gif->count() == 0) gif = nullptr;  // no GIF after all (a still picture, a missing file)
  }
  if (!still && !gif) return nullptr;
  auto nail = kit::make<kit::ImageView>();
  nail->initWithFrame({0, 0, size.width, size.height});
  nail->setImage(still);
  if (gif) nail->addSubview(gif);
  // The frame above gives only the size; the centre gives the place. A rotation turns the view
  // about that centre, and the GIF turns along as a subview.
  nail->setCenter(center);
  nail->setTransform(kit::AffineTransform::rotation(angle));
  return nail;
}

}  // namespace vzplacednail
