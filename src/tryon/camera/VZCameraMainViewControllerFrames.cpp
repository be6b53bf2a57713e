// The try-on screen's work on camera frames.
#include <algorithm>
#include <cmath>

#include "kit/controls/ImageView.h"
#include "kit/core/RunLoop.h"
#include "kit/system/Device.h"
#include "tryon/camera/VZCameraMainViewController.h"
#include "tryon/camera/VZCameraViewController.h"
#include "tryon/pipeline/OpenGLDrawARNail.h"
#include "tryon/pipeline/VZTryOnPipeline.h"
#include "vision/HandModel.h"

kit::Color VZCameraMainViewController::getColorAtPoint(const BGRAVideoFrame& frame, kit::Point touchPoint) {
  if (!frame.data || frame.width == 0 || frame.height == 0) return kit::Color{0, 0, 0, 1};
  const double screenWidth = kit::Screen::main().bounds().size.width;
  const double H = static_cast<double>(frame.height);
  const double scale = screenWidth > 0 ? H / screenWidth : 0;
  const auto fx = static_cast<int64_t>(std::lround(scale * touchPoint.y));
  const auto fy = static_cast<int64_t>(std::lround(H - scale * touchPoint.x));
  const auto maxColumn = static_cast<int64_t>(frame.width) - 1, maxRow = static_cast<int64_t>(frame.height) - 1;
  int sum[3] = {0, 0, 0};
  for (int64_t dr = -1; dr <= 1; ++dr) {
    const int64_t r = std::clamp<int64_t>(fy + dr, 0, maxRow);
    for (int64_t dk = -1; dk <= 1; ++dk) {
      const int64_t k = std::clamp<int64_t>(fx + dk, 0, maxColumn);
      const uint8_t* pixel = frame.data + r * static_cast<int64_t>(frame.stride) + k * 4;
      for (int c = 0; c < 3; ++c) sum[c] += pixel[c];
    }
  }
  // Bytes are blue, green, red; each channel's mean is truncated to a whole level.
  return kit::Color{(sum[2] / 9) / 255.0, (sum[1] / 9) / 255.0, (sum[0] / 9) / 255.0, 1};
}

void VZCameraMainViewController::buildFrameLoop() {
  if (!pipeline_) pipeline_ = std::make_shared<VZTryOnPipeline>();
  handModel_ = kit::make<HandModel>();
  handModel_->init();
}

void VZCameraMainViewController::paintWith(const std::vector<std::string>& design) {
  if (!pipeline_) pipeline_ = std::make_shared<VZTryOnPipeline>();
  pipeline_->paintWith(std::make_shared<const VZNailPainter>(design));
}

std::vector<VZNailPainter::Nail> VZCameraMainViewController::lastNails() const {
  std::lock_guard<std::mutex> lock(frameMutex_);
  return lastNails_;
}

const std::shared_ptr<VZTryOnFrameLoop>& VZCameraMainViewController::frameLoop() const {
  static const std::shared_ptr<VZTryOnFrameLoop> none;
  return pipeline_ ? pipeline_->frameLoop() : none;
}

void VZCameraMainViewController::showFrame(VZTryOnPipeline::Frame result,
                                           const std::shared_ptr<OpenGLDrawARNail>& glDraw,
                                           const BGRAVideoFrame* frame) {
  auto weak = weakSelf<VZCameraMainViewController>();
  if (result.newCondition || result.lookingForHand) {
    // While no hand with nails has been seen for a while, the hint stays up: the person is told for
    // as long as the camera sees none. A hint shown otherwise goes three seconds later.
    const bool looking = pipeline_->frameLoop()->lookingForHand();
    if (result.newCondition) handModel_->setCondition(*result.newCondition);
    const bool nailsFound = result.newCondition ? result.conditionNailsFound : !result.detectionFailed;
    std::string text = handModel_->hintForCondition(handModel_->condition(), nailsFound && !looking);
    kit::RunLoop::main().post([weak, text, looking] {
      if (auto screen = weak.lock()) screen->showHint(text, looking);
    });
  }
  if (result.detectionFailed) {
    kit::RunLoop::main().post([weak] {
      auto screen = weak.lock();
      if (screen && screen->maskView_ && !screen->maskView_->isHidden()) screen->maskView_->setHidden(true);
    });
  }
  if (!glDraw) return;
  // The nails placed, sized and painted as the photo try-on paints them, on this frame; a steady
  // finger keeps its plate from frame to frame while the design stays the same.
  VZTryOnPipeline::PaintedNails painted;
  if (frame) painted = pipeline_->paintNails(*frame, result);
  for (auto& step : result.drawing) {
    switch (step.kind) {
      case VZTryOnPipeline::Drawing::Kind::Pause: {
        glDraw->pauseGL();
        std::lock_guard<std::mutex> lock(frameMutex_);
        lastNails_.clear();
        break;
      }
      case VZTryOnPipeline::Drawing::Kind::Switch:
        glDraw->switchDraw(step.mode);
        break;
      case VZTryOnPipeline::Drawing::Kind::Nails: {
        if (&step != VZTryOnPipeline::nailsDrawing(result)) break;  // cleared later in the frame
        {
          std::lock_guard<std::mutex> lock(frameMutex_);
          lastNails_ = painted.byTip;
        }
        // Each drawing block carries its own frame's lists, drawn where the preview shows their
        // frame pixels; a nail whose finger is lost fades.
        kit::RunLoop::main().post([glDraw, points = std::move(painted.points), angles = std::move(painted.angles),
                                   pictures = VZTryOnPipeline::picturesOf(painted.nails),
                                   opacities = std::move(painted.opacities)] {
          glDraw->drawWithPaintedNails(points, angles, pictures, opacities);
        });
        break;
      }
    }
  }
}

bool VZCameraMainViewController::processImage(const BGRAVideoFrame& frame,
                                              const std::shared_ptr<OpenGLDrawARNail>& glDraw,
                                              const std::shared_ptr<const kit::Image>& image) {
  {
    std::lock_guard<std::mutex> lock(frameMutex_);
    cameraImage_ = image;
  }
  if (pageIndex_ == 1) {
    showFrame(pipeline_->processPageOneFrame(static_cast<double>(frame.width), static_cast<double>(frame.height)),
              glDraw, nullptr);
    return true;
  }
  if (pageIndex_ != 0) return true;
  std::optional<VZTryOnPipeline::Touch> touch;
  if (!isAuto_) {
    // A tap is sampled on the first frame after it, and its pan length starts again at 0.
    auto camera = cameraController_;
    const auto tap = camera ? camera->takeTouchPoint() : std::nullopt;
    touch = VZTryOnPipeline::Touch{};
    {
      std::lock_guard<std::mutex> lock(frameMutex_);
      if (tap) touchPointColor_ = getColorAtPoint(frame, *tap);
      touch->colour = touchPointColor_;
    }
    touch->threshold = camera ? camera->lengthofPan() : 0;
  }
  showFrame(pipeline_->processFrame(frame, touch), glDraw, &frame);
  return true;
}

bool VZCameraMainViewController::displayFoundMarkers(bool found) {
  isMarkFound_ = found;
  return true;
}
