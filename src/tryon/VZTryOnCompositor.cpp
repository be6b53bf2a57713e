#include "tryon/VZTryOnCompositor.h"

#include <opencv2/imgproc.hpp>

#include "kit/core/Make.h"
#include "kit/gl/GLLayer.h"
#include "kit/graphics/ImageCV.h"
#include "tryon/EAGLView.h"
#include "tryon/OpenGLDrawARNail.h"

VZTryOnCompositor::VZTryOnCompositor(kit::Size frameSize, const std::vector<std::string>& designTextures) {
  double longSide = std::max(frameSize.width, frameSize.height);
  double shortSide = std::min(frameSize.width, frameSize.height);
  view_ = kit::make<EAGLView>();
  // The camera's frames are landscape; the view keeps their aspect so that the image spans it, and
  // its framebuffer has the frame's own pixels.
  // The drawable's size is truncated: a hair over the exact scale keeps 281.25 x 3.84 at 1080.
  view_->glLayer()->setContentsScale(longSide / kViewLongSide * (1 + 1e-9));
  view_->initWithMyFrame({0, 0, kViewLongSide, kViewLongSide * shortSide / longSide}, true);
  view_->glLayer()->setFrameSink([](const kit::ImagePtr&) {});
  facade_ = kit::make<OpenGLDrawARNail>();
  facade_->initWithGLView(view_, designTextures);
  facade_->setNailSizeWidth(22, 44);
  facade_->setImageSize(frameSize);
}

VZTryOnCompositor::~VZTryOnCompositor() = default;

kit::ImagePtr VZTryOnCompositor::compose(const kit::Image& cameraFrame) const {
  cv::Mat base = kit::uprightBGRA(cameraFrame).clone();
  auto drawn = view_->glLayer()->lastFrame();
  if (!drawn || drawn->isEmpty()) return kit::imageFromMat(base);
  cv::Mat over = kit::matOf(*drawn);
  if (over.size() != base.size()) cv::resize(over, over, base.size(), 0, 0, cv::INTER_LINEAR);
  // Straight alpha: out = over * a + base * (1 - a).
  for (int y = 0; y < base.rows; ++y) {
    auto* b = base.ptr<cv::Vec4b>(y);
    const auto* o = over.ptr<cv::Vec4b>(y);
    for (int x = 0; x < base.cols; ++x) {
      int a = o[x][3];
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) b[x][c] = static_cast<uchar>((o[x][c] * a + b[x][c] * (255 - a) + 127) / 255);
    }
  }
  return kit::imageFromMat(base);
}
