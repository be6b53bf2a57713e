#pragma once

#include <memory>

#include "kit/Forward.h"
#include "lq/Forward.h"

// The stars of a shop's grade, as the shop's page, its block and the goods page's shop row show
// them.
namespace vzshopstars {

// Five stars, filled in part for a fraction of a grade, that take no touches, on clear.
std::shared_ptr<lq::StarRatingView> gradeStars(const kit::Rect& frame);

}  // namespace vzshopstars
