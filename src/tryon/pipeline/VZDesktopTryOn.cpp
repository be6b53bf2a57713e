#include "tryon/pipeline/VZDesktopTryOn.h"

#include <algorithm>
#include <chrono>
#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"
#include "tryon/camera/VZPictureFrame.h"
#include "tryon/pipeline/VZNailPainter.h"
#include "tryon/pipeline/VZTryOnPipeline.h"

namespace {
using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Paints a nail for each tip that has an angle (the facade gives at most five angles) into the
// frame, which is this call's own copy of the picture, and gives them in the picture's pixels.
std::vector<VZDesktopTryOn::Nail> paintNails(const VZNailPainter& painter, const VZPictureFrame& pf,
                                             const std::shared_ptr<const cv::Mat>& handMask,
                                             const std::vector<kit::Point>& tips, const std::vector<float>& angles,
                                             const std::vector<kit::Point>& bottoms, VZNailPainter::Timing* timing) {
  const size_t count = std::min(tips.size(), angles.size());
  std::vector<VZNailPainter::Finger> fingers;
  for (size_t i = 0; i < count; ++i) fingers.push_back({tips[i], i < bottoms.size() ? bottoms[i] : tips[i]});
  cv::Mat frame = kit::matOf(*pf.frameImage());
  const auto painted = painter.paint(frame, VZTryOnPipeline::handMaskOf(handMask), fingers, timing);
  std::vector<VZDesktopTryOn::Nail> nails;
  for (size_t i = 0; i < count; ++i) {
    const auto& p = painted[i];
    VZDesktopTryOn::Nail n;
    n.tip = pf.toPicture(tips[i]);
    n.base = i < bottoms.size() ? pf.toPicture(bottoms[i]) : n.tip;
    n.painted = p.painted;
    n.centre = p.painted ? pf.toPicture(p.centre) : n.tip;
    n.angle = pf.toPictureAngle(p.painted ? p.angle : angles[i]);
    n.width = p.painted ? pf.toPictureLength(p.width) : 0;
    nails.push_back(n);
  }
  return nails;
}

// The painted frame as the picture the result gives, and the result's times: detection from t0 to
// t1, the plates' search and the drawing from t1 to now, the picture's making after it.
void composePicture(VZDesktopTryOn::Result& r, const VZPictureFrame& pf, Clock::time_point t0, Clock::time_point t1,
                    const VZNailPainter::Timing& timing) {
  auto t2 = Clock::now();
  r.picture = pf.toPicture(*pf.frameImage());
  auto t3 = Clock::now();
  r.detectMs = ms(t0, t1), r.plateMs = timing.plateMs, r.drawMs = ms(t1, t2) - timing.plateMs;
  r.composeMs = ms(t2, t3);
}
}  // namespace

VZDesktopTryOn::VZDesktopTryOn(std::vector<std::string> designTextures)
    : painter_(std::make_shared<const VZNailPainter>(designTextures)) {}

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
  VZNailPainter::Timing timing;
  if (d.detection.ok)
    r.nails =
        paintNails(*painter_, *pf, d.handMask, d.detection.tips, d.detection.angles, d.detection.bottoms, &timing);
  r.found = d.detection.ok && !r.nails.empty();
  r.colourless = !r.found && !VZTryOnPipeline::showsColour(pf->frame());
  composePicture(r, *pf, t0, t1, timing);
  return r;
}

VZDesktopTryOn::Result VZDesktopTryOn::tryOnVideoFrame(const kit::Image& frame) {
  Result r;
  auto pf = VZPictureFrame::fromPicture(frame);
  if (!pf) return r;
  if (!pipeline_) {
    pipeline_ = std::make_unique<VZTryOnPipeline>();
    pipeline_->paintWith(painter_);
  }
  auto t0 = Clock::now();
  const VZTryOnPipeline::Frame result = pipeline_->processFrame(pf->frame());
  auto t1 = Clock::now();
  const auto& loop = *pipeline_->frameLoop();
  r.orientation = result.orientation;
  r.condition = loop.lastCondition();
  r.locked = loop.frameLock();
  // What the camera would draw (warm-up: the parking point, which lies outside the picture and
  // paints nothing), painted into this call's own copy of the picture.
  VZNailPainter::Timing timing;
  cv::Mat canvas = kit::matOf(*pf->frameImage());
  const auto painted = pipeline_->paintNails(pf->frame(), result, &canvas, &timing);
  // The nails reported are the detected tips; the paint lies where the tracked ones put it.
  const auto& tips = loop.positionData();
  const auto& angles = loop.anglesSourceData();
  const auto& bottoms = loop.bottomData();
  for (size_t i = 0; i < std::min(tips.size(), angles.size()); ++i) {
    Nail n;
    n.tip = pf->toPicture(tips[i]);
    n.base = i < bottoms.size() ? pf->toPicture(bottoms[i]) : n.tip;
    n.centre = n.tip, n.angle = pf->toPictureAngle(angles[i]);
    if (i < painted.byTip.size() && painted.byTip[i].painted) {
      const auto& p = painted.byTip[i];
      n.painted = true;
      n.centre = pf->toPicture(p.centre);
      n.angle = pf->toPictureAngle(p.angle);
      n.width = pf->toPictureLength(p.width);
    }
    r.nails.push_back(n);
  }
  r.found = !r.nails.empty();
  r.colourless = !r.found && !VZTryOnPipeline::showsColour(pf->frame());
  composePicture(r, *pf, t0, t1, timing);
  return r;
}
