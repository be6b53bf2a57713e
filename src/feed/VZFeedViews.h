#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"
#include "kit/text/Font.h"
#include "kit/views/View.h"

// What the feed's cells build the same way.
namespace vzfeed {

// The application's font ("FZLanTingHeiS-EL-GB") at a size.
kit::Font appFont(double size);
// A resource picture of type "png" with the screen-scale suffix ("@3x" on screens wider than 375
// points, else "@2x").
kit::ImagePtr scaledResource(const std::string& name);

// A plain view of a colour (0xRRGGBB) with the frame, added to the parent: gaps and hairlines.
std::shared_ptr<kit::View> strip(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, int64_t color);

// A new view of class T with the frame, added to the parent.
template <class T>
std::shared_ptr<T> child(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame = {}) {
  auto v = kit::make<T>();
  v->initWithFrame(frame);
  parent->addSubview(v);
  return v;
}

}  // namespace vzfeed
