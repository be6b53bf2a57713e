#include "tryon/VZTryOnCompositor.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "kit/core/Make.h"
#include "kit/gl/GLLayer.h"
#include "kit/graphics/ImageCV.h"
#include "tryon/EAGLView.h"
#include "tryon/OpenGLDrawARNail.h"

namespace {

// How many times the frame's size the nails are drawn before they are reduced to it. The renderer
// samples its textures without mipmaps, so a design picture squeezed to less than half its width
// would skip texels (its dots and edges break up); drawn larger and reduced by area, every texel
// counts. At least 1, at most 4.
int drawingScale(double pixelsPerPoint, const std::vector<std::string>& designTextures) {
  if (designTextures.empty()) return 1;
  auto texture = kit::Image::imageWithContentsOfFile(designTextures.front());
  if (!texture || texture->isEmpty()) return 1;
  const double nailPixels = 22 * pixelsPerPoint;
  return std::clamp(static_cast<int>(std::lround(texture->pixelWidth() / nailPixels)), 1, 4);
}

}  // namespace

VZTryOnCompositor::VZTryOnCompositor(kit::Size frameSize, const std::vector<std::string>& designTextures) {
  double longSide = std::max(frameSize.width, frameSize.height);
  double shortSide = std::min(frameSize.width, frameSize.height);
  view_ = kit::make<EAGLView>();
  // The camera's frames are landscape; the view keeps their aspect so that the image spans it, and
  // its framebuffer has the frame's own pixels (times the drawing scale).
  // The drawable's size is truncated: a hair over the exact scale keeps 281.25 x 3.84 at 1080.
  const double pixelsPerPoint = longSide / kViewLongSide;
  view_->glLayer()->setContentsScale(pixelsPerPoint * drawingScale(pixelsPerPoint, designTextures) * (1 + 1e-9));
  view_->initWithMyFrame({0, 0, kViewLongSide, kViewLongSide * shortSide / longSide}, true);
  view_->glLayer()->setFrameSink([](const kit::ImagePtr&) {});
  facade_ = kit::make<OpenGLDrawARNail>();
  facade_->initWithGLView(view_, designTextures);
  facade_->setNailSizeWidth(22, 44);
  facade_->setImageSize(frameSize);
}

VZTryOnCompositor::~VZTryOnCompositor() = default;

kit::Point VZTryOnCompositor::paintedNailCentre(kit::Point tip, double angleDegrees, kit::Size frameSize) {
  // The camera image spans the view's long side, so a point is long side / kViewLongSide pixels;
  // the base lies in the direction (sin a, cos a) from the tip.
  const double pixels = kPaintedCentrePoints * std::max(frameSize.width, frameSize.height) / kViewLongSide;
  const double a = angleDegrees * CV_PI / 180;
  return {tip.x + pixels * std::sin(a), tip.y + pixels * std::cos(a)};
}

namespace {

// The renderer blends each nail with (source alpha, one minus source alpha) over a cleared, fully
// transparent framebuffer, on all four channels: a texel of colour c and alpha a leaves c * a and
// a * a. Turned back into premultiplied colour with its coverage a, the frame can be reduced by
// area and laid over the camera frame exactly.
cv::Mat premultiplied(const cv::Mat& drawn) {
  static const cv::Mat coverage = [] {
    cv::Mat lut(1, 256, CV_8UC1);
    for (int i = 0; i < 256; ++i) lut.at<uchar>(i) = cv::saturate_cast<uchar>(255 * std::sqrt(i / 255.0));
    return lut;
  }();
  std::vector<cv::Mat> channels;
  cv::split(drawn, channels);
  cv::LUT(channels[3], coverage, channels[3]);
  cv::Mat out;
  cv::merge(channels, out);
  return out;
}

}  // namespace

kit::ImagePtr VZTryOnCompositor::compose(const kit::Image& cameraFrame) const {
  cv::Mat base = kit::uprightBGRA(cameraFrame).clone();
  composeInto(base);
  return kit::imageFromMat(base);
}

void VZTryOnCompositor::composeInto(cv::Mat& base) const {
  auto drawn = view_->glLayer()->lastFrame();
  if (!drawn || drawn->isEmpty()) return;
  const cv::Mat frame = kit::matOf(*drawn);
  // Only the rectangle that the nails cover is reduced and laid over the camera frame.
  cv::Mat alpha;
  cv::extractChannel(frame, alpha, 3);
  const cv::Rect covered = cv::boundingRect(alpha);
  if (covered.empty()) return;
  const double kx = double(frame.cols) / base.cols, ky = double(frame.rows) / base.rows;
  const int x0 = static_cast<int>(covered.x / kx), y0 = static_cast<int>(covered.y / ky);
  const int x1 = std::min(base.cols, static_cast<int>(std::ceil(covered.br().x / kx)));
  const int y1 = std::min(base.rows, static_cast<int>(std::ceil(covered.br().y / ky)));
  if (x1 <= x0 || y1 <= y0) return;
  const cv::Rect target(x0, y0, x1 - x0, y1 - y0);
  const int sx0 = cvFloor(x0 * kx), sy0 = cvFloor(y0 * ky);
  const cv::Rect source(sx0, sy0, std::min(frame.cols, cvCeil(x1 * kx)) - sx0,
                        std::min(frame.rows, cvCeil(y1 * ky)) - sy0);
  cv::Mat over = premultiplied(frame(source));
  if (over.size() != target.size()) cv::resize(over, over, target.size(), 0, 0, cv::INTER_AREA);
  // Premultiplied: out = over + base * (1 - a); the camera frame stays opaque.
  cv::Mat a, rest, rest4, kept;
  cv::extractChannel(over, a, 3);
  cv::subtract(cv::Scalar::all(255), a, rest);
  cv::merge(std::vector<cv::Mat>{rest, rest, rest, rest}, rest4);
  cv::Mat region = base(target);
  cv::multiply(region, rest4, kept, 1.0 / 255);
  cv::add(kept, over, region);
}
