/*
 * Tries nail designs on still photos and on video frames without the camera screen. Each picture
 * is turned into a frame, the hand is detected in it, a compositor draws the nails over the frame,
 * and the result is turned back to the picture's orientation. A photo is handled on its own, while
 * video frames share one frame loop and smoother, so they should be passed in order. The two paths
 * have separate compositors, so a photo does not disturb the video's drawing.
 */
#include "tryon/VZDesktopTryOn.h"

#include <algorithm>
#include <chrono>

#include "kit/core/Make.h"
#include "kit/graphics/ImageCV.h"
#include "tryon/OpenGLDrawARNail.h"
#include "tryon/VZPictureFrame.h"
#include "tryon/VZTryOnCompositor.h"
#include "tryon/VZTryOnFrameLoop.h"
#include "vision/KM2DNailBridge.h"
#include "vision/LQInterface.h"

namespace {
using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Orientation travels beside the detection because the frame loop's callback returns a Detection
// alone.
struct Detected {
  VZTryOnFrameLoop::Detection detection;
  int64_t orientation = 0;
};

Detected detect(const BGRAVideoFrame& frame) {
  auto facade = kit::make<LQInterface>();  // one facade per frame, as the camera makes them
  Detected d;
  d.detection.ok = facade->DetectHandOnly_BitMap(frame);
  d.detection.condition = facade->getHandCondition();
  d.orientation = facade->getHandOrientation();
  // Condition and orientation are read even on failure; the lists stay empty then, or where the
  // facade has no value.
  if (d.detection.ok) {
    if (auto p = facade->getNailsPosition_test()) d.detection.tips = *p;
    if (auto a = facade->getNailsAngles_test()) d.detection.angles = *a;
    if (auto b = facade->getNailsBottom_test()) d.detection.bottoms = *b;
  }
  return d;
}

std::vector<VZDesktopTryOn::Nail> inPicture(const VZPictureFrame& pf, const std::vector<kit::Point>& tips,
                                            const std::vector<float>& angles, const std::vector<kit::Point>& bottoms) {
  // A nail is drawn for each tip that has an angle (the facade gives at most five angles).
  std::vector<VZDesktopTryOn::Nail> nails;
  // Five tips with three angles give three nails. A nail without a bottom point uses its tip as
  // the base.
  for (size_t i = 0; i < std::min(tips.size(), angles.size()); ++i) {
    VZDesktopTryOn::Nail n;
    n.tip = pf.toPicture(tips[i]);
    const kit::Size frameSize{double(pf.frame().width), double(pf.frame().height)};
    // The centre is worked out in frame coordinates and then mapped, since the tip and angle
    // passed in are still the frame's.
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
  // The mat has to refer to the image's own pixels, since the return line reads the image, not the
  // mat.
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
  Detected d = detect(pf->frame());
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
    // Drawing takes frame coordinates, not the picture coordinates held in r.nails.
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
  // Built on the first usable frame and kept for later ones. The hooks hold the compositor by raw
  // pointer, so it must outlive any use of the loop; the smoother is shared with them.
  if (!loop_) {
    videoCompositor_ = std::make_unique<VZTryOnCompositor>(size, textures_);
    smoother_ = kit::make<KM2DNailBridge>();
    smoother_->init();
    auto* compositor = videoCompositor_.get();
    auto* facade = &compositor->facade();
    auto smoother = smoother_;
    VZTryOnFrameLoop::Hooks hooks;
    hooks.smooth = [smoother](const std::vector<kit::Point>& five, double delay) {
      return smoother->setAndGetNailWithCoord(five, delay);
    };
    hooks.pauseGL = [facade] { facade->pauseGL(); };
    hooks.switchDraw = [facade](int mode) { facade->switchDraw(mode); };
    hooks.draw = [compositor](std::vector<kit::Point> points, std::vector<float> angles) {
      compositor->drawNails(points, angles);
    };
    loop_ = std::make_unique<VZTryOnFrameLoop>(hooks);
  }
  auto t0 = Clock::now();
  int64_t orientation = 0;
  loop_->processFrame(size.width, size.height, [&] {
    Detected d = detect(pf->frame());
    orientation = d.orientation;
    return d.detection;
  });
  auto t1 = Clock::now();
  r.orientation = orientation;
  r.condition = loop_->lastCondition();
  r.locked = loop_->frameLock();
  // The nails come from the loop's own lists, not straight from this frame's detection, so found
  // here means that the loop holds nails to show.
  r.nails = inPicture(*pf, loop_->positionData(), loop_->anglesSourceData(), loop_->bottomData());
  r.found = !r.nails.empty();
  r.picture = composed(*pf, *videoCompositor_);
  auto t2 = Clock::now();
  // detectMs spans the whole loop step, including whatever hooks it runs, so no separate drawMs is
  // set.
  r.detectMs = ms(t0, t1), r.composeMs = ms(t1, t2);
  return r;
}
