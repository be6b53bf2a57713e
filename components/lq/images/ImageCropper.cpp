/*
 * Lets a user frame part of a picture by touch and cuts that part out of the full-size pixels.
 * initWithImage must run first, since the rest works on the bounds, overlay views and rectangle it
 * sets up. handlePan picks a mode when a drag begins and turns later movement into moveBy or
 * resizeBy steps, which change cropRect_ and have updateOverlay lay out the dimming and border
 * again. croppedImage scales the same rectangle from view points to picture pixels.
 */
#include "lq/images/ImageCropper.h"

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>

#include "kit/controls/ImageView.h"
#include "kit/graphics/ImageCV.h"
#include "kit/views/Layer.h"
#include "kit/views/PanGestureRecognizer.h"

namespace lq {

void ImageCropper::initWithImage(kit::ImagePtr image, kit::Size largestSize) {
  image_ = std::move(image);
  kit::Size fitted{0, 0};
  if (image_ && !image_->isEmpty() && largestSize.width > 0 && largestSize.height > 0) {
    const kit::Size size = image_->size();
    // The smaller ratio makes both sides fit: 4000×3000 into 320×400 gives min(0.08, 0.133) =
    // 0.08, so 320×240. Nothing caps the ratio at 1, so a small picture is enlarged.
    const double k = std::min(largestSize.width / size.width, largestSize.height / size.height);
    fitted = {size.width * k, size.height * k};
  }
  kit::View::initWithFrame({0, 0, fitted.width, fitted.height});
  setClipsToBounds(true);
  imageView_ = kit::make<kit::ImageView>();
  imageView_->initWithFrame({0, 0, fitted.width, fitted.height});
  imageView_->setImage(image_);
  addSubview(imageView_);
  for (auto& shade : shades_) {
    shade = kit::make<kit::View>();
    shade->initWithFrame({});
    shade->setBackgroundColor(kit::Color{0, 0, 0, 0.5});
    addSubview(shade);
  }
  border_ = kit::make<kit::View>();
  border_->initWithFrame({});
  border_->layer()->setBorderWidth(1);
  border_->layer()->setBorderColor(kit::Color::whiteColor());
  addSubview(border_);
  auto pan = kit::make<kit::PanGestureRecognizer>();
  pan->initWithTarget(this, [weak = weakSelf<ImageCropper>()](kit::GestureRecognizer& g) {
    if (auto self = weak.lock()) self->handlePan(static_cast<kit::PanGestureRecognizer&>(g));
  });
  addGestureRecognizer(pan);
  cropRect_ = {0, 0, fitted.width, fitted.height};
  updateOverlay();
}

void ImageCropper::setCropRect(const kit::Rect& rect) {
  const double w = bounds().size.width, h = bounds().size.height;
  kit::Rect r = rect;
  // The size is settled before the origin, whose upper limit w - width is valid only once the
  // width fits. std::clamp needs low <= high, hence the lower minimum in a view under 40 points
  // wide.
  r.size.width = std::clamp(r.size.width, std::min(kMinimumSide, w), w);
  r.size.height = std::clamp(r.size.height, std::min(kMinimumSide, h), h);
  r.origin.x = std::clamp(r.origin.x, 0.0, w - r.size.width);
  r.origin.y = std::clamp(r.origin.y, 0.0, h - r.size.height);
  cropRect_ = r;
  updateOverlay();
}

void ImageCropper::moveBy(kit::Point delta) {
  setCropRect(
      {cropRect_.origin.x + delta.x, cropRect_.origin.y + delta.y, cropRect_.size.width, cropRect_.size.height});
}

// Works on edges instead of going through setCropRect, which would shift the opposite corner when
// the size hits its minimum. With x 100, width 100 and a top-left drag of +80, left is clamped to
// 200 - 40 = 160 and right stays at 200.
void ImageCropper::resizeBy(Corner corner, kit::Point delta) {
  const double w = bounds().size.width, h = bounds().size.height;
  double left = cropRect_.origin.x, top = cropRect_.origin.y;
  double right = left + cropRect_.size.width, bottom = top + cropRect_.size.height;
  const double minW = std::min(kMinimumSide, w), minH = std::min(kMinimumSide, h);
  switch (corner) {
    case Corner::TopLeft:
      left = std::clamp(left + delta.x, 0.0, right - minW);
      top = std::clamp(top + delta.y, 0.0, bottom - minH);
      break;
    case Corner::TopRight:
      right = std::clamp(right + delta.x, left + minW, w);
      top = std::clamp(top + delta.y, 0.0, bottom - minH);
      break;
    case Corner::BottomLeft:
      left = std::clamp(left + delta.x, 0.0, right - minW);
      bottom = std::clamp(bottom + delta.y, top + minH, h);
      break;
    case Corner::BottomRight:
      right = std::clamp(right + delta.x, left + minW, w);
      bottom = std::clamp(bottom + delta.y, top + minH, h);
      break;
    case Corner::None:
      return;
  }
  cropRect_ = {left, top, right - left, bottom - top};
  updateOverlay();
}

ImageCropper::Corner ImageCropper::cornerAt(kit::Point p) const {
  const kit::Rect& r = cropRect_;
  // The reach is a circle that also extends outside the rectangle. In a 40-point rectangle the
  // circles of neighbouring corners overlap, and the corner tested first below wins.
  auto near = [p](double x, double y) { return std::hypot(p.x - x, p.y - y) <= kCornerReach; };
  const double right = r.origin.x + r.size.width, bottom = r.origin.y + r.size.height;
  if (near(r.origin.x, r.origin.y)) return Corner::TopLeft;
  if (near(right, r.origin.y)) return Corner::TopRight;
  if (near(r.origin.x, bottom)) return Corner::BottomLeft;
  if (near(right, bottom)) return Corner::BottomRight;
  return Corner::None;
}

void ImageCropper::handlePan(kit::PanGestureRecognizer& pan) {
  switch (pan.state()) {
    case kit::GestureRecognizerState::Began: {
      const kit::Point start = pan.locationInView(this);
      dragging_ = cornerAt(start);
      const kit::Rect& r = cropRect_;
      moving_ = dragging_ == Corner::None && start.x >= r.origin.x && start.x <= r.origin.x + r.size.width &&
                start.y >= r.origin.y && start.y <= r.origin.y + r.size.height;
      break;
    }
    case kit::GestureRecognizerState::Changed: {
      const kit::Point delta = pan.translationInView(this);
      // Zeroing the translation makes the next delta relative to this event; otherwise the whole
      // distance would be added again at each step.
      pan.setTranslation({0, 0}, this);
      if (dragging_ != Corner::None) {
        resizeBy(dragging_, delta);
      } else if (moving_) {
        moveBy(delta);
      }
      break;
    }
    default:
      dragging_ = Corner::None;
      moving_ = false;
      break;
  }
}

void ImageCropper::updateOverlay() {
  // setCropRect can run before the overlay views exist.
  if (!border_) return;
  const double w = bounds().size.width, h = bounds().size.height;
  const kit::Rect& r = cropRect_;
  const double right = r.origin.x + r.size.width, bottom = r.origin.y + r.size.height;
  // The four strips meet without overlapping, so no area is dimmed twice: the top and bottom ones
  // span the full width, the side ones just the rectangle's height.
  shades_[0]->setFrame({0, 0, w, r.origin.y});
  shades_[1]->setFrame({0, bottom, w, h - bottom});
  shades_[2]->setFrame({0, r.origin.y, r.origin.x, r.size.height});
  shades_[3]->setFrame({right, r.origin.y, w - right, r.size.height});
  border_->setFrame(r);
}

kit::ImagePtr ImageCropper::croppedImage() const {
  if (!image_) return nullptr;
  return croppedImage(*image_);
}

kit::ImagePtr ImageCropper::croppedImage(const kit::Image& picture) const {
  if (picture.isEmpty() || bounds().size.width <= 0) return nullptr;
  cv::Mat upright = kit::uprightBGRA(picture);
  // One factor, taken from the widths, serves both axes, which is why another picture needs the
  // same proportions. A 4000-pixel picture in a 320-point view gives 12.5, so x = 100 becomes
  // pixel 1250.
  const double k = upright.cols / bounds().size.width;
  cv::Rect area(static_cast<int>(std::lround(cropRect_.origin.x * k)),
                static_cast<int>(std::lround(cropRect_.origin.y * k)),
                static_cast<int>(std::lround(cropRect_.size.width * k)),
                static_cast<int>(std::lround(cropRect_.size.height * k)));
  // Origin and size are rounded separately and can pass the edge together: 1.5 and 2.5 in a
  // 4-pixel row become 2 and 3, ending at 5.
  area &= cv::Rect(0, 0, upright.cols, upright.rows);
  if (area.width <= 0 || area.height <= 0) return nullptr;
  return kit::imageFromMat(upright(area).clone());
}

}  // namespace lq
