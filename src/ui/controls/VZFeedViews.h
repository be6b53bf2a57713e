#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"
#include "kit/text/Font.h"
#include "kit/views/View.h"

// Small view-building steps that the list cells of several areas share.
namespace vzfeed {

// A plain view of a colour (0xRRGGBB) with the frame, added to the parent: gaps and hairlines.
std::shared_ptr<kit::View> strip(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, int64_t color);

// A label in the application's font at the size and in a colour (0xRRGGBB), with the frame, added
// to the parent.
std::shared_ptr<kit::Label> label(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame, double size,
                                  int64_t colour);

// A new view of class T with the frame, added to the parent.
template <class T>
std::shared_ptr<T> child(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame = {}) {
  auto v = kit::make<T>();
  v->initWithFrame(frame);
  parent->addSubview(v);
  return v;
}

}  // namespace vzfeed
