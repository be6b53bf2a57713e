#include "tryon/pipeline/VZTryOnPipeline.h"

#include <utility>

#include "kit/core/Make.h"
#include "vision/BGRAVideoFrame.h"
#include "vision/KM2DNailBridge.h"
#include "vision/LQInterface.h"

VZTryOnPipeline::VZTryOnPipeline() {
  smoother_ = kit::make<KM2DNailBridge>();
  smoother_->init();
  VZTryOnFrameLoop::Hooks hooks;
  auto smoother = smoother_;
  hooks.smooth = [smoother](const std::vector<kit::Point>& five, double delay) {
    return smoother->setAndGetNailWithCoord(five, delay);
  };
  hooks.restartSmoother = [smoother] { smoother->reset(); };
  hooks.pauseGL = [this] { current_.drawing.push_back({Drawing::Kind::Pause, 0, {}, {}}); };
  hooks.switchDraw = [this](int mode) { current_.drawing.push_back({Drawing::Kind::Switch, mode, {}, {}}); };
  hooks.draw = [this](std::vector<kit::Point> points, std::vector<float> angles) {
    current_.drawing.push_back({Drawing::Kind::Nails, 0, std::move(points), std::move(angles)});
  };
  hooks.conditionChanged = [this](int64_t condition, bool nailsFound) {
    current_.newCondition = condition;
    current_.conditionNailsFound = nailsFound;
  };
  hooks.detectionFailed = [this] { current_.detectionFailed = true; };
  loop_ = std::make_shared<VZTryOnFrameLoop>(std::move(hooks));
}

VZTryOnPipeline::~VZTryOnPipeline() = default;

VZTryOnPipeline::Detected VZTryOnPipeline::detect(const BGRAVideoFrame& frame, const std::optional<Touch>& touch) {
  auto facade = kit::make<LQInterface>();
  Detected d;
  if (touch) {
    facade->setThreshold(touch->threshold);
    d.detection.ok = facade->DetectHandOnly_BitMap(frame, touch->colour);
  } else {
    d.detection.ok = facade->DetectHandOnly_BitMap(frame);
  }
  d.detection.condition = facade->getHandCondition();
  d.orientation = facade->getHandOrientation();
  d.handMask = facade->getHandMask();
  if (d.detection.ok) {
    if (auto p = facade->getNailsPosition_test()) d.detection.tips = *p;
    if (auto a = facade->getNailsAngles_test()) d.detection.angles = *a;
    if (auto b = facade->getNailsBottom_test()) d.detection.bottoms = *b;
  }
  return d;
}

VZTryOnPipeline::Frame VZTryOnPipeline::processFrame(const BGRAVideoFrame& frame, const std::optional<Touch>& touch) {
  current_ = {};
  loop_->processFrame(static_cast<double>(frame.width), static_cast<double>(frame.height), [&] {
    Detected d = detect(frame, touch);
    current_.orientation = d.orientation;
    current_.handMask = d.handMask;
    return d.detection;
  });
  return std::exchange(current_, {});
}

VZTryOnPipeline::Frame VZTryOnPipeline::processPageOneFrame(double frameWidth, double frameHeight) {
  current_ = {};
  loop_->processPageOneFrame(frameWidth, frameHeight);
  return std::exchange(current_, {});
}
