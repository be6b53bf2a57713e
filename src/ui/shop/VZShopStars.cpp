/*
 * Makes the display-only star row for a shop's grade; the caller adds it to a view and sets the
 * score.
 */
#include "ui/shop/VZShopStars.h"

#include "kit/core/Geometry.h"
#include "lq/views/StarRatingView.h"

namespace vzshopstars {

std::shared_ptr<lq::StarRatingView> gradeStars(const kit::Rect& frame) {
  auto stars = kit::make<lq::StarRatingView>();
  stars->initWithFrame(frame, 5);
  stars->setAllowIncompleteStar(true);
  stars->setUserInteractionEnabled(false);
  stars->setBackgroundColor(kit::Color::clearColor());
  return stars;
}

}  // namespace vzshopstars
