#include "tryon/pipeline/VZDesktopTryOn.h"

#include <algorithm>
#include <chrono>

#include "kit/graphics/ImageCV.h"
#include "tryon/camera/VZPictureFrame.h"
#include "tryon/pipeline/OpenGLDrawARNail.h"
#include "tryon/pipeline/VZTryOnCompositor.h"
#include "tryon/pipeline/VZTryOnPipeline.h"

namespace {
using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

std::vector<VZDesktopTryOn::Nail> inPicture(const VZPictureFrame& pf, const std::vector<kit::Point>& tips,
                                            const std::vector<float>& angles, const std::vector<kit::Point>& bottoms) {
  // A nail is drawn for each tip that has an angle (the facade gives at most five angles).
  std::vector<VZDesktopTryOn::Nail> nails;
  for (size_t i = 0; i < std::min(tips.size(), angles.size()); ++i) {
    VZDesktopTryOn::Nail n;
    n.tip = pf.toPicture(tips[i]);
    const kit::Size frameSize{double(pf.frame().width), double(pf.frame().height)};
    n.centre = pf.toPicture(VZTryOnCompositor::paintedNailCentre(tips[i], angles[i], frameSize));
    n.base = i < bottoms.size() ? pf.toPicture(bottoms[i]) : n.tip;
    n.angle = pf.toPictureAngle(angles[i]);
    nails.push_back(n);
  }
  return nails;
}
// The drawn nails over the frame, in the picture's orientation. The frame is this call's own copy
// of the picture, so the nails are laid straight into its pixels.
kit::ImagePtr composed(const VZPictureFrame& pf, const VZTryOnCompositor& compositor) {
  cv::Mat frame = kit::matOf(*pf.frameImage());
  compositor.composeInto(frame);
  return pf.toPicture(*pf.frameImage());
}
}  // namespace

VZDesktopTryOn::VZDesktopTryOn(std::vector<std::string> designTextures) : textures_(std::move(designTextures)) {}

VZDesktopTryOn::~VZDesktopTryOn() = default;

VZDesktopTryOn::Result VZDesktopTryOn::tryOnPhoto(const kit::Image& photo) {
  Result r;
  auto pf = VZPictureFrame::fromPicture(photo);
  if (!pf) return r;
  auto t0 = Clock::now();
  const VZTryOnPipeline::Detected d = VZTryOnPipeline::detect(pf->frame());
  auto t1 = Clock::now();
  r.orientation = d.orientation;
  r.condition = d.detection.condition;
  r.locked = true;
  r.nails = inPicture(*pf, d.detection.tips, d.detection.angles, d.detection.bottoms);
  r.found = d.detection.ok && !r.nails.empty();
  // One GL view per frame size: the renderer fixes its image size with the first frame.
  kit::Size size{double(pf->frame().width), double(pf->frame().height)};
  if (!photoCompositor_ || photoSize_ != size) {
    photoCompositor_ = std::make_unique<VZTryOnCompositor>(size, textures_);
    photoSize_ = size;
  }
  if (r.found) {
    photoCompositor_->drawNails(d.detection.tips, d.detection.angles);
  } else {
    photoCompositor_->facade().pauseGL();  // clears what an earlier photo left drawn
  }
  auto t2 = Clock::now();
  r.picture = composed(*pf, *photoCompositor_);
  auto t3 = Clock::now();
  r.detectMs = ms(t0, t1), r.drawMs = ms(t1, t2), r.composeMs = ms(t2, t3);
  return r;
}

VZDesktopTryOn::Result VZDesktopTryOn::tryOnVideoFrame(const kit::Image& frame) {
  Result r;
  auto pf = VZPictureFrame::fromPicture(frame);
  if (!pf) return r;
  kit::Size size{double(pf->frame().width), double(pf->frame().height)};
  if (!pipeline_) {
    videoCompositor_ = std::make_unique<VZTryOnCompositor>(size, textures_);
    pipeline_ = std::make_unique<VZTryOnPipeline>();
  }
  auto t0 = Clock::now();
  const VZTryOnPipeline::Frame result = pipeline_->processFrame(pf->frame());
  auto* facade = &videoCompositor_->facade();
  for (const auto& step : result.drawing) {
    switch (step.kind) {
      case VZTryOnPipeline::Drawing::Kind::Pause:
        facade->pauseGL();
        break;
      case VZTryOnPipeline::Drawing::Kind::Switch:
        facade->switchDraw(step.mode);
        break;
      case VZTryOnPipeline::Drawing::Kind::Nails:
        videoCompositor_->drawNails(step.points, step.angles);
        break;
    }
  }
  auto t1 = Clock::now();
  const auto& loop = *pipeline_->frameLoop();
  r.orientation = result.orientation;
  r.condition = loop.lastCondition();
  r.locked = loop.frameLock();
  r.nails = inPicture(*pf, loop.positionData(), loop.anglesSourceData(), loop.bottomData());
  r.found = !r.nails.empty();
  r.picture = composed(*pf, *videoCompositor_);
  auto t2 = Clock::now();
  r.detectMs = ms(t0, t1), r.composeMs = ms(t1, t2);
  return r;
}
