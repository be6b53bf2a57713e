#pragma once

#include <cstdlib>
#include <memory>
#include <optional>

#include <opencv2/core.hpp>

#include "kit/core/Make.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/views/View.h"

namespace gfx {

// The straight BGRA pixel of a picture as shown, at pixel coordinates.
inline cv::Vec4b pixel(const kit::Image& image, int x, int y) {
  return kit::uprightBGRA(image).at<cv::Vec4b>(y, x);
}
// The pixel under a point (in points) of the picture as shown.
inline cv::Vec4b at(const kit::Image& image, double x, double y) {
  return pixel(image, int(x * image.scale()), int(y * image.scale()));
}
inline cv::Vec4b bgra(const kit::Color& c) {
  return {c.b8(), c.g8(), c.r8(), c.a8()};
}
inline bool near(const cv::Vec4b& a, const cv::Vec4b& b, int tolerance = 2) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
  }
  return true;
}
inline bool near(const cv::Vec4b& a, const kit::Color& c, int tolerance = 2) {
  return near(a, bgra(c), tolerance);
}

// A plain view with a background, added to a parent when one is given.
inline std::shared_ptr<kit::View> view(kit::Rect frame, std::optional<kit::Color> background,
                                       kit::View* parent = nullptr) {
  auto v = kit::make<kit::View>();
  v->initWithFrame(frame);
  v->setBackgroundColor(background);
  if (parent) parent->addSubview(v);
  return v;
}

}  // namespace gfx
