#include "tryon/pipeline/VZTryOnCompositor.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "kit/core/Make.h"
#include "kit/gl/GLContext.h"
#include "kit/gl/GLES.h"
#include "kit/gl/GLLayer.h"
#include "kit/gl/GLRenderThread.h"
#include "kit/graphics/ImageCV.h"
#include "tryon/pipeline/EAGLView.h"
#include "tryon/pipeline/OpenGLDrawARNail.h"

struct VZTryOnCompositor::Buffers {
  std::vector<cv::Mat> read;  // one per square, as GL gives it
  cv::Mat drawn, reduced, rest, rest4, kept;
};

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
  // Composing reads only the squares round the nails back: nothing shows the whole frame.
  view_->glLayer()->setReadsBackFrames(false);
  facade_ = kit::make<OpenGLDrawARNail>();
  facade_->initWithGLView(view_, designTextures);
  facade_->setNailSizeWidth(22, 44);
  facade_->setImageSize(frameSize);
  buffers_ = std::make_unique<Buffers>();
  frameSize_ = frameSize;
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
const cv::Mat& coverageTable() {
  static const cv::Mat table = [] {
    cv::Mat lut(1, 256, CV_8UC4);
    for (int i = 0; i < 256; ++i)
      lut.at<cv::Vec4b>(i) = {uchar(i), uchar(i), uchar(i), cv::saturate_cast<uchar>(255 * std::sqrt(i / 255.0))};
    return lut;
  }();
  return table;
}

// The squares of a frame of `frame` pixels that nails drawn at `points` (its pixels) may cover:
// each nail's rectangle turns about its tip, so a square of its half diagonal round the tip holds it
// at every angle; a nail drawn from its own picture covers that picture's rectangle (`rects`, its
// pixels, empty for none) and a pixel round it. Squares that overlap are joined, so that no pixel
// is laid over twice.
std::vector<cv::Rect> coveredSquares(const std::vector<kit::Point>& points, const std::vector<kit::Rect>& rects,
                                     double halfDiagonal, cv::Size frame) {
  std::vector<cv::Rect> squares;
  const cv::Rect all(0, 0, frame.width, frame.height);
  for (size_t i = 0; i < points.size(); ++i) {
    const kit::Point& p = points[i];
    if (i < rects.size() && !rects[i].isEmpty()) {
      const kit::Rect& r = rects[i];
      if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) || !std::isfinite(r.height()))
        continue;
      const int x0 = cvFloor(std::clamp(r.minX(), -1e6, 1e6)) - 1, y0 = cvFloor(std::clamp(r.minY(), -1e6, 1e6)) - 1;
      const int x1 = cvCeil(std::clamp(r.maxX(), -1e6, 1e6)) + 1, y1 = cvCeil(std::clamp(r.maxY(), -1e6, 1e6)) + 1;
      const cv::Rect s = cv::Rect(x0, y0, x1 - x0, y1 - y0) & all;
      if (!s.empty()) squares.push_back(s);
      continue;
    }
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    const double x = std::clamp(p.x, -1e6, 1e6), y = std::clamp(p.y, -1e6, 1e6);
    const int x0 = cvFloor(x - halfDiagonal), y0 = cvFloor(y - halfDiagonal);
    const int x1 = cvCeil(x + halfDiagonal) + 1, y1 = cvCeil(y + halfDiagonal) + 1;
    const cv::Rect r = cv::Rect(x0, y0, x1 - x0, y1 - y0) & all;
    if (!r.empty()) squares.push_back(r);
  }
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < squares.size() && !joined; ++i)
      for (size_t j = i + 1; j < squares.size() && !joined; ++j)
        if (!(squares[i] & squares[j]).empty()) {
          squares[i] |= squares[j];
          squares.erase(squares.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
  }
  return squares;
}

// The framebuffer's pixels under a rectangle of a frame's pixels, k framebuffer pixels to one.
cv::Rect inFramebuffer(const cv::Rect& r, double kx, double ky, cv::Size framebuffer) {
  const int x0 = cvFloor(r.x * kx), y0 = cvFloor(r.y * ky);
  const int x1 = std::min(framebuffer.width, cvCeil(r.br().x * kx));
  const int y1 = std::min(framebuffer.height, cvCeil(r.br().y * ky));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The squares of a frame of `frame` pixels round nails at `points`, given in the pixels of a frame
// of `pointsFrame`, with the renderer's nail size.
std::vector<cv::Rect> nailSquares(const SimpleVisualizationController& controller, std::vector<kit::Point> points,
                                  std::vector<kit::Rect> rects, kit::Size pointsFrame, cv::Size frame) {
  if (frame.empty() || pointsFrame.width <= 0 || pointsFrame.height <= 0) return {};
  const double pixelsPerPoint = std::max(frame.width, frame.height) / VZTryOnCompositor::kViewLongSide;
  const double halfDiagonal = 0.5 * std::hypot(controller.nailWidth(), controller.nailHeight()) * pixelsPerPoint + 1;
  const double kx = frame.width / pointsFrame.width, ky = frame.height / pointsFrame.height;
  for (auto& p : points) p = {p.x * kx, p.y * ky};
  for (auto& r : rects) r = {r.x() * kx, r.y() * ky, r.width() * kx, r.height() * ky};
  return coveredSquares(points, rects, halfDiagonal, frame);
}

}  // namespace

void VZTryOnCompositor::drawNails(const std::vector<kit::Point>& tips, const std::vector<float>& angles) {
  drawPaintedNails(tips, angles, {});
}

void VZTryOnCompositor::drawPaintedNails(const std::vector<kit::Point>& tips, const std::vector<float>& angles,
                                         const std::vector<VZNailPicture>& pictures) {
  const auto controller = facade_->visualizationController();
  const int fw = view_->framebufferWidth(), fh = view_->framebufferHeight();
  if (!controller || fw <= 0 || fh <= 0) return;
  // Only the box round the squares that composing reads back is cleared and drawn: nothing outside
  // it is ever read.
  const cv::Size frame(cvRound(frameSize_.width), cvRound(frameSize_.height));
  cv::Rect box;
  std::vector<kit::Rect> rects;
  for (const auto& p : pictures) rects.push_back(p.picture ? p.rect : kit::Rect{});
  for (const auto& s : nailSquares(*controller, tips, rects, frameSize_, frame)) box |= s;
  if (!box.empty()) {
    const double kx = double(fw) / frame.width, ky = double(fh) / frame.height;
    box = inFramebuffer(box, kx, ky, {fw, fh});
    // A margin of a frame pixel, for squares that round a little differently in another frame size.
    const int mx = cvCeil(kx), my = cvCeil(ky);
    box = cv::Rect(box.x - mx, box.y - my, box.width + 2 * mx, box.height + 2 * my) & cv::Rect(0, 0, fw, fh);
  }
  auto scissor = [&](bool on) {
    kit::GLRenderThread::shared().perform([&] {
      if (!kit::GLContext::setCurrentContext(view_->context())) return;
      if (!on) return glDisable(GL_SCISSOR_TEST);
      glEnable(GL_SCISSOR_TEST);
      glScissor(box.x, fh - box.y - box.height, box.width, box.height);
    });
  };
  scissor(true);
  facade_->drawWithPaintedNails(tips, angles, pictures);
  scissor(false);
}

kit::ImagePtr VZTryOnCompositor::compose(const kit::Image& cameraFrame) const {
  cv::Mat base = kit::uprightBGRA(cameraFrame).clone();
  composeInto(base);
  return kit::imageFromMat(base);
}

void VZTryOnCompositor::composeInto(cv::Mat& base) const {
  const auto controller = facade_->visualizationController();
  const int fw = view_->framebufferWidth(), fh = view_->framebufferHeight();
  if (!controller || !controller->draw2D() || base.empty() || fw <= 0 || fh <= 0) return;
  const double kx = double(fw) / base.cols, ky = double(fh) / base.rows;
  const auto squares =
      nailSquares(*controller, controller->m_pointArray(), controller->nailPictureRects(), frameSize_, base.size());
  Buffers& b = *buffers_;
  b.read.resize(squares.size());
  bool read = false;
  kit::GLRenderThread::shared().perform([&] {
    const auto& fbo = kit::gl::framebufferOES();
    if (!fbo.complete() || !kit::GLContext::setCurrentContext(view_->context())) return;
    fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, view_->defaultFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (size_t i = 0; i < squares.size(); ++i) {
      const cv::Rect source = inFramebuffer(squares[i], kx, ky, {fw, fh});
      b.read[i].create(source.size(), CV_8UC4);
      if (source.empty()) continue;
      // GL rows run bottom-up: the square's rows are read from the bottom of the framebuffer.
      glReadPixels(source.x, fh - source.y - source.height, source.width, source.height, GL_RGBA, GL_UNSIGNED_BYTE,
                   b.read[i].data);
    }
    read = glGetError() == GL_NO_ERROR;
  });
  if (!read) return;
  for (size_t i = 0; i < squares.size(); ++i) {
    if (b.read[i].empty()) continue;
    cv::flip(b.read[i], b.drawn, 0);
    cv::cvtColor(b.drawn, b.drawn, cv::COLOR_RGBA2BGRA);
    cv::LUT(b.drawn, coverageTable(), b.drawn);
    cv::Mat over = b.drawn;
    if (over.size() != squares[i].size()) {
      cv::resize(over, b.reduced, squares[i].size(), 0, 0, cv::INTER_AREA);
      over = b.reduced;
    }
    // Premultiplied: out = over + base * (1 - a); the camera frame stays opaque.
    cv::extractChannel(over, b.rest, 3);
    cv::subtract(cv::Scalar::all(255), b.rest, b.rest);
    cv::merge(std::vector<cv::Mat>{b.rest, b.rest, b.rest, b.rest}, b.rest4);
    cv::Mat region = base(squares[i]);
    cv::multiply(region, b.rest4, b.kept, 1.0 / 255);
    cv::add(b.kept, over, region);
  }
}
