/*
 * Turns one camera frame into a list of drawing steps and status changes, and paints the nails
 * those steps ask for. processFrame runs the loop, whose hooks write into current_ while it works,
 * and then hands current_ out as the result. paintNails takes that result and also reads the
 * loop's tip and base lists, so it has to be called before the next frame is processed. The
 * painter may be replaced from another thread and has its own lock; the painting memory belongs to
 * the frame queue and is cleared whenever it no longer fits the painter or the tracks.
 */
#include "tryon/pipeline/VZTryOnPipeline.h"

#include <algorithm>
#include <opencv2/core.hpp>
#include <utility>

#include "kit/graphics/ImageCV.h"

#include "kit/core/Make.h"
#include "vision/BGRAVideoFrame.h"
#include "vision/KM2DNailBridge.h"
#include "vision/LQInterface.h"

namespace {

// Wraps the frame's own pixels without copying them, so the result is valid only as long as the
// frame's buffer. The cast drops const because cv::Mat takes a plain pointer; the pixels are for
// reading only.
cv::Mat pixelsOf(const BGRAVideoFrame& frame) {
  return cv::Mat(static_cast<int>(frame.height), static_cast<int>(frame.width), CV_8UC4,
                 const_cast<uint8_t*>(frame.data), static_cast<size_t>(frame.stride));
}

// Whether the fingers a detection found end in nail plates (VZNailPainter::showsNailPlates).
bool showsNailPlates(const BGRAVideoFrame& frame, const VZTryOnPipeline::Detected& d) {
  const auto& tips = d.detection.tips;
  const auto& bottoms = d.detection.bottoms;
  std::vector<VZNailPainter::Finger> fingers;
  // A tip without a base gets itself as base, so the finger still counts but has no length.
  for (size_t i = 0; i < std::min(tips.size(), d.detection.angles.size()); ++i)
    fingers.push_back({tips[i], i < bottoms.size() ? bottoms[i] : tips[i]});
  // With nothing to judge, the answer is true, which leaves the detection as it was.
  if (!frame.data || frame.width == 0 || frame.height == 0 || fingers.empty()) return true;
  return VZNailPainter::showsNailPlates(pixelsOf(frame), VZTryOnPipeline::handMaskOf(d.handMask), fingers);
}

}  // namespace

// The smoother hooks share ownership of the smoother, while the others hold a plain this. The loop
// handed out by frameLoop() may therefore process frames only while this pipeline lives.
VZTryOnPipeline::VZTryOnPipeline() : memory_(std::make_unique<VZNailPainter::Memory>()) {
  smoother_ = kit::make<KM2DNailBridge>();
  smoother_->init();
  VZTryOnFrameLoop::Hooks hooks;
  auto smoother = smoother_;
  hooks.smooth = [smoother](const std::vector<kit::Point>& five, double delay) {
    return smoother->setAndGetNailWithCoord(five, delay);
  };
  hooks.restartSmoother = [smoother] { smoother->reset(); };
  hooks.restartFinger = [smoother](size_t k) { smoother->restartFinger(k); };
  hooks.pauseGL = [this] { current_.drawing.push_back({Drawing::Kind::Pause, 0, {}, {}, {}, {}, {}, {}}); };
  hooks.switchDraw = [this](int mode) {
    current_.drawing.push_back({Drawing::Kind::Switch, mode, {}, {}, {}, {}, {}, {}});
  };
  // Runs inside the loop's processFrame, after the loop has set drawnNails(). Before the lock that
  // list is empty, so bases, ids, sources and opacities stay empty, which is how paintNails tells
  // the two states apart.
  hooks.draw = [this](std::vector<kit::Point> points, std::vector<float> angles) {
    Drawing nails{Drawing::Kind::Nails, 0, std::move(points), std::move(angles), {}, {}, {}, {}};
    for (const auto& n : loop_->drawnNails()) {
      nails.bases.push_back(n.base), nails.ids.push_back(n.id), nails.sources.push_back(n.source);
      nails.opacities.push_back(n.opacity);
    }
    current_.drawing.push_back(std::move(nails));
  };
  hooks.conditionChanged = [this](int64_t condition, bool nailsFound) {
    current_.newCondition = condition;
    current_.conditionNailsFound = nailsFound;
  };
  hooks.detectionFailed = [this] { current_.detectionFailed = true; };
  hooks.lookingForHand = [this](bool looking) { current_.lookingForHand = looking; };
  loop_ = std::make_shared<VZTryOnFrameLoop>(std::move(hooks));
}

VZTryOnPipeline::~VZTryOnPipeline() = default;

VZTryOnPipeline::Detected VZTryOnPipeline::detect(const BGRAVideoFrame& frame, const std::optional<Touch>& touch) {
  Detected d;
  auto facade = kit::make<LQInterface>();
  facade->setLongestDetectionSide(kDetectionLongSide);
  if (frame.width < kSmallestFrame || frame.height < kSmallestFrame) {
    // The codes of a detection that saw nothing.
    facade->DetectHandOnly_BitMap(BGRAVideoFrame{});
    d.detection.condition = facade->getHandCondition();
    d.orientation = facade->getHandOrientation();
    return d;
  }
  if (touch) {
    facade->setThreshold(touch->threshold);
    d.detection.ok = facade->DetectHandOnly_BitMap(frame, touch->colour);
  } else {
    d.detection.ok = facade->DetectHandOnly_BitMap(frame);
  }
  d.detection.condition = facade->getHandCondition();
  d.orientation = facade->getHandOrientation();
  // Taken whether or not the detection succeeded, so a failed frame can still carry its mask.
  d.handMask = facade->getHandMaskChannel();
  if (d.detection.ok) {
    if (auto p = facade->getNailsPosition_test()) d.detection.tips = *p;
    if (auto a = facade->getNailsAngles_test()) d.detection.angles = *a;
    if (auto b = facade->getNailsBottom_test()) d.detection.bottoms = *b;
    // The palm side of a hand has the shape of its back: only its fingertips tell them apart.
    if (!showsNailPlates(frame, d)) d.detection = {false, d.detection.condition, {}, {}, {}};
  }
  return d;
}

// Samples from half a step in, so a 640-pixel-wide frame is read at columns 5, 15 and so on to
// 635, and stops at the first coloured pixel. Channels 100, 101, 102 count as grey and 100, 101,
// 103 as colour; alpha is not looked at.
bool VZTryOnPipeline::showsColour(const BGRAVideoFrame& frame) {
  if (!frame.data || frame.width == 0 || frame.height == 0) return false;
  constexpr uint64_t kSamples = 64;
  const uint64_t stepX = std::max<uint64_t>(1, frame.width / kSamples),
                 stepY = std::max<uint64_t>(1, frame.height / kSamples);
  for (uint64_t y = stepY / 2; y < frame.height; y += stepY) {
    const uint8_t* row = frame.data + y * frame.stride;
    for (uint64_t x = stepX / 2; x < frame.width; x += stepX) {
      const uint8_t* p = row + 4 * x;
      const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
      if (hi - lo > kGreyLevels) return true;
    }
  }
  return false;
}

// The result shares the detector's pixels instead of copying them, so writing to it would change
// the mask for its other holders.
cv::Mat VZTryOnPipeline::handMaskOf(const std::shared_ptr<const cv::Mat>& handMask) {
  if (!handMask || handMask->empty() || handMask->type() != CV_8UC1) return {};
  return *handMask;
}

void VZTryOnPipeline::paintWith(std::shared_ptr<const VZNailPainter> painter) {
  std::lock_guard<std::mutex> lock(painterMutex_);
  painter_ = std::move(painter);
}

// The order decides: a pause followed by nails gives the nails, nails followed by a pause give
// null. The pointer leads into processed and lasts no longer than its drawing list.
const VZTryOnPipeline::Drawing* VZTryOnPipeline::nailsDrawing(const Frame& processed) {
  const Drawing* nails = nullptr;
  for (const auto& step : processed.drawing) {
    if (step.kind == Drawing::Kind::Nails) nails = &step;
    if (step.kind == Drawing::Kind::Pause) nails = nullptr;
  }
  return nails;
}

VZTryOnPipeline::PaintedNails VZTryOnPipeline::paintNails(const BGRAVideoFrame& frame, const Frame& processed,
                                                          cv::Mat* canvas, VZNailPainter::Timing* timing) {
  PaintedNails out;
  const Drawing* nails = nailsDrawing(processed);
  // During the warm-up there are five parked points but one angle per tip: with three angles,
  // three nails are drawn, with opacities 1 and sources 0, 1 and 2.
  const size_t count = nails ? std::min(nails->points.size(), nails->angles.size()) : 0;
  if (nails) {
    out.drawn = true;
    out.points.assign(nails->points.begin(), nails->points.begin() + static_cast<std::ptrdiff_t>(count));
    out.angles.assign(nails->angles.begin(), nails->angles.begin() + static_cast<std::ptrdiff_t>(count));
    out.opacities = nails->opacities;
    out.opacities.resize(count, 1.0f);
    // Before the lock each nail follows its own tip; once locked, the tip its finger's filter follows.
    for (size_t i = 0; i < count; ++i)
      out.sources.push_back(nails->sources.size() >= count ? nails->sources[i] : static_cast<int>(i));
  }
  out.byTip.assign(out.drawn ? loop_->positionData().size() : 0, VZNailPainter::Nail{});

  std::shared_ptr<const VZNailPainter> painter;
  {
    // Held only to copy the pointer; the copy keeps the painter alive through this frame even if
    // paintWith replaces it meanwhile.
    std::lock_guard<std::mutex> lock(painterMutex_);
    painter = painter_;
  }
  // memoryPainter_ owns the painter it is compared with, so a new painter cannot turn up at the
  // old one's address and pass for it.
  if (painter != memoryPainter_) memory_->clear(), memoryPainter_ = painter;
  if (!painter || !frame.data || frame.width == 0 || frame.height == 0) {
    memory_->clear();
    return out;
  }
  // Each drawn nail on its finger's track, once locked (before, the tracker's points are not yet
  // drawn, and there is nothing to follow); fading ones as they were painted. A frame without any
  // (the hand lost) keeps what was judged of the nails for a few frames.
  std::vector<VZNailPainter::Finger> fingers;
  bool tracked = true;
  if (nails) {
    tracked = nails->ids.size() >= count && nails->opacities.size() >= count;
    const auto& bottoms = nails->bases.empty() ? loop_->bottomData() : nails->bases;
    for (size_t i = 0; i < count; ++i) {
      VZNailPainter::Finger f{nails->points[i], i < bottoms.size() ? bottoms[i] : nails->points[i]};
      if (tracked) f.track = nails->ids[i], f.opacity = nails->opacities[i];
      fingers.push_back(f);
    }
  }
  // Without a track per nail, remembered plates could be given to the wrong finger.
  if (!tracked) memory_->clear();
  VZNailPainter::Memory* memory = tracked ? memory_.get() : nullptr;
  const cv::Mat mask = handMaskOf(processed.handMask);
  out.nails = canvas ? painter->paint(*canvas, mask, fingers, timing, memory)
                     : painter->paintPictures(pixelsOf(frame), mask, fingers, timing, memory);
  // With two tips and sources 0, -1, 1, the first nail goes to tip 0, the third to tip 1, and the
  // fading second one to no tip.
  for (size_t k = 0; k < out.nails.size() && k < count; ++k) {
    // A tip that is no fingertip gets no design at all.
    if (out.nails[k].refused) out.opacities[k] = 0;
    const int source = out.sources[k];
    if (source >= 0 && static_cast<size_t>(source) < out.byTip.size())
      out.byTip[static_cast<size_t>(source)] = out.nails[k];
  }
  return out;
}

// An unpainted nail still gets an empty picture, so the pictures keep the same indices as the
// points and angles.
std::vector<VZNailPicture> VZTryOnPipeline::picturesOf(const std::vector<VZNailPainter::Nail>& nails) {
  std::vector<VZNailPicture> pictures;
  for (const auto& n : nails) pictures.push_back(n.painted ? n.picture : VZNailPicture{});
  return pictures;
}

VZTryOnPipeline::Frame VZTryOnPipeline::processFrame(const BGRAVideoFrame& frame, const std::optional<Touch>& touch) {
  current_ = {};
  loop_->processFrame(static_cast<double>(frame.width), static_cast<double>(frame.height), [&] {
    Detected d = detect(frame, touch);
    current_.orientation = d.orientation;
    current_.handMask = d.handMask;
    return d.detection;
  });
  // Moves the result out and leaves current_ empty, so the pipeline does not hold on to the
  // frame's mask.
  return std::exchange(current_, {});
}

VZTryOnPipeline::Frame VZTryOnPipeline::processPageOneFrame(double frameWidth, double frameHeight) {
  current_ = {};
  loop_->processPageOneFrame(frameWidth, frameHeight);
  return std::exchange(current_, {});
}
