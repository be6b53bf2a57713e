// The try-on screen's work on camera frames.
#include <algorithm>
#include <cmath>

#include "kit/controls/ImageView.h"
#include "kit/core/RunLoop.h"
#include "kit/system/Device.h"
#include "tryon/OpenGLDrawARNail.h"
#include "tryon/VZCameraMainViewController.h"
#include "tryon/VZCameraViewController.h"
#include "tryon/VZTryOnFrameLoop.h"
#include "vision/HandModel.h"
#include "vision/KM2DNailBridge.h"
#include "vision/LQInterface.h"

// A frame without data or size gives opaque black. Otherwise one factor, frame height over screen
// width, maps both axes. With a 1280 x 720 frame and a screen 360 points wide the factor is 2, so
// a tap at (100, 50) reads around column 100 and row 720 - 200 = 520.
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
    // A tap at x = 0 gives row 720 of a 720-row frame, one past the end; clamped, all three passes
    // read row 719. The repeated pixels are counted again, which keeps the divisor at 9.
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

// Wires the frame loop to this screen. kmnail_ must be set before this runs, because the hook
// keeps its own pointer to it, and the loop must exist before processImage gets a frame for page 0
// or 1. The screen is captured weakly, so the loop it owns does not keep it alive.
void VZCameraMainViewController::buildFrameLoop() {
  auto weak = weakSelf<VZCameraMainViewController>();
  // Looked up at each call, so a camera controller set later is picked up; without one the drawing
  // hooks do nothing.
  auto glDraw = [weak]() -> std::shared_ptr<OpenGLDrawARNail> {
    auto screen = weak.lock();
    return screen && screen->cameraController_ ? screen->cameraController_->m_glDraw() : nullptr;
  };
  VZTryOnFrameLoop::Hooks hooks;
  auto smoother = kmnail_;
  hooks.smooth = [smoother](const std::vector<kit::Point>& five, double delay) {
    return smoother->setAndGetNailWithCoord(five, delay);
  };
  hooks.pauseGL = [glDraw] {
    if (auto draw = glDraw()) draw->pauseGL();
  };
  hooks.switchDraw = [glDraw](int mode) {
    if (auto draw = glDraw()) draw->switchDraw(mode);
  };
  // Each drawing block carries its own frame's lists.
  hooks.draw = [glDraw](std::vector<kit::Point> points, std::vector<float> angles) {
    auto draw = glDraw();
    if (!draw) return;
    // The posted block owns the lists and a strong pointer to the drawer, so both outlast this
    // hook's return.
    kit::RunLoop::main().post(
        [draw, points = std::move(points), angles = std::move(angles)] { draw->drawWithPointArray(points, angles); });
  };
  auto model = kit::make<HandModel>();
  model->init();
  handModel_ = model;
  hooks.conditionChanged = [weak, model](int64_t condition) {
    model->setCondition(condition);
    // The text is worked out before posting, so each hint belongs to the condition that caused it.
    std::string text = model->checkConditionWith(condition);
    kit::RunLoop::main().post([weak, text] {
      if (auto screen = weak.lock()) screen->showHint(text);
    });
  };
  hooks.detectionFailed = [weak] {
    kit::RunLoop::main().post([weak] {
      auto screen = weak.lock();
      if (screen && screen->maskView_ && !screen->maskView_->isHidden()) screen->maskView_->setHidden(true);
    });
  };
  frameLoop_ = std::make_shared<VZTryOnFrameLoop>(std::move(hooks));
}

bool VZCameraMainViewController::processImage(const BGRAVideoFrame& frame, const std::shared_ptr<OpenGLDrawARNail>&,
                                              const std::shared_ptr<const kit::Image>& image) {
  {
    std::lock_guard<std::mutex> lock(frameMutex_);
    cameraImage_ = image;
  }
  if (pageIndex_ == 1) {
    frameLoop_->processPageOneFrame(static_cast<double>(frame.width), static_cast<double>(frame.height));
    return true;
  }
  // On other pages a frame only updates the kept image.
  if (pageIndex_ != 0) return true;
  // The callback captures the frame by reference, so it must finish before processFrame returns.
  frameLoop_->processFrame(static_cast<double>(frame.width), static_cast<double>(frame.height), [&] {
    auto facade = kit::make<LQInterface>();
    VZTryOnFrameLoop::Detection d;
    if (isAuto_) {
      d.ok = facade->DetectHandOnly_BitMap(frame);
    } else {
      auto camera = cameraController_;
      std::optional<kit::Color> colour;
      {
        std::lock_guard<std::mutex> lock(frameMutex_);
        // A tap is sampled on the first frame after it, and its pan length starts again at 0.
        if (camera && camera->isCurrentTouchPointChanged()) {
          touchPointColor_ = getColorAtPoint(frame, camera->currentTouchPoint());
          camera->setLengthofPan(0);
          camera->setIsCurrentTouchPointChanged(false);
        }
        // Copied under the lock so that the detection below runs without holding it. The sample
        // stays in touchPointColor_, so later frames can use it without a new tap.
        colour = touchPointColor_;
      }
      facade->setThreshold(camera ? camera->lengthofPan() : 0);
      d.ok = facade->DetectHandOnly_BitMap(frame, colour);
    }
    // Read even after a failed detection; the point lists are left empty then.
    d.condition = facade->getHandCondition();
    if (d.ok) {
      if (auto p = facade->getNailsPosition_test()) d.tips = *p;
      if (auto a = facade->getNailsAngles_test()) d.angles = *a;
      if (auto b = facade->getNailsBottom_test()) d.bottoms = *b;
    }
    return d;
  });
  return true;
}

// The result is true whether or not a marker was found; only the flag differs.
bool VZCameraMainViewController::displayFoundMarkers(bool found) {
  isMarkFound_ = found;
  return true;
}
