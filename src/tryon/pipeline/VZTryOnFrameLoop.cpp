/*
 * Takes a frame from detection through finger matching and smoothing to the draw hook. One counter
 * of frames with nails drives the lock and the end of smoothing; another, of frames in a row
 * without, drives the reset. The tracker is matched before the points are smoothed and updated
 * with the smoothed points afterwards, so that order has to stay. The tip and angle lists are
 * replaced under a mutex for snapshot(), and hooks left empty are skipped.
 */
#include "tryon/pipeline/VZTryOnFrameLoop.h"

#include <algorithm>
#include <utility>

VZTryOnFrameLoop::VZTryOnFrameLoop(Hooks hooks) : hooks_(std::move(hooks)) {}

// A 1280 x 720 frame first gets x = 1000, which lies inside it, so its nails park at 1380; a
// 1000-pixel-wide one keeps 1000, just past its last column.
kit::Point VZTryOnFrameLoop::parkingPoint(double frameWidth, double frameHeight) {
  double x = 1000;
  if (frameHeight == 750) x = 1300;
  if (frameHeight == 1080) x = 1500;
  // A parked nail must stay out of the picture, wherever the height-chosen place would fall in it.
  if (x < frameWidth) x = frameWidth + 100;
  return {x, 100};
}

VZTryOnFrameLoop::Snapshot VZTryOnFrameLoop::snapshot() const {
  std::lock_guard<std::mutex> lock(listsMutex_);
  return {positionData_, anglesSourceData_, listsFrameSize_};
}

// Stamps the lists with imageWidth_ and imageHeight_, so processFrame has to set those first.
void VZTryOnFrameLoop::setLists(std::vector<kit::Point> tips, std::vector<float> angles) {
  std::lock_guard<std::mutex> lock(listsMutex_);
  positionData_ = std::move(tips);
  anglesSourceData_ = std::move(angles);
  listsFrameSize_ = {imageWidth_, imageHeight_};
}

// Leaves cannotFoundAnyNailCnt_ alone, so the loop goes on looking for a hand until a nail is
// found.
void VZTryOnFrameLoop::resetWarmUp() {
  tracker_.clear();
  frameCnt_ = 0;
  frameLock_ = false;
  kmEnable_ = true;
}

void VZTryOnFrameLoop::processFrame(double frameWidth, double frameHeight, const std::function<Detection()>& detect) {
  const kit::Point park = parkingPoint(frameWidth, frameHeight);
  const std::vector<kit::Point> parked(5, park);

  // Both page flags start true, so the first frame of either page clears the nails and sets the
  // drawing mode.
  if (ispageIndex0_) {
    if (hooks_.pauseGL) hooks_.pauseGL();
    ispageIndex0_ = false;
    ispageIndex1_ = true;
    if (hooks_.switchDraw) hooks_.switchDraw(0);
  }
  imageWidth_ = frameWidth;
  imageHeight_ = frameHeight;

  Detection d = detect ? detect() : Detection{};

  if (d.condition != condition_ || (d.condition == 0 && d.ok != conditionNailsFound_)) {
    condition_ = d.condition;
    conditionNailsFound_ = d.ok;
    if (hooks_.conditionChanged) hooks_.conditionChanged(d.condition, d.ok);
  }

  // The pipeline's draw hook reads this list and must find it empty before the lock.
  drawnNails_.clear();
  if (!d.ok) {
    tracker_.clear();
    if (hooks_.detectionFailed) hooks_.detectionFailed();
    if (hooks_.pauseGL) hooks_.pauseGL();
    setLists({}, {});
    // A shorter failure keeps frameCnt_ and the lock, so nails found again are drawn at once; the
    // 21st empty frame in a row starts the warm-up over.
    if (++cannotFoundAnyNailCnt_ > kEmptyFramesBeforeReset) resetWarmUp();
    noteLooking();
    if (hooks_.smooth) hooks_.smooth(parked, kSmootherDelay);
    smootherParked_ = true;
    return;
  }

  setLists(std::move(d.tips), std::move(d.angles));
  bottomData_ = std::move(d.bottoms);
  const size_t n = positionData_.size();

  std::vector<kit::Point> five;
  if (n > 0) ++frameCnt_;
  // Read before the lock is set below: the 20th frame with nails still draws parked points, and
  // the next one is the first to draw real tips.
  const bool locked = frameLock_;
  const bool realTips = locked && n > 0;
  // Filter k follows its own finger (also through the warm-up, so that the fingers are known at
  // the lock); one fading its nail holds it, a free one is parked.
  const VZNailTracker::Step step =
      tracker_.match(positionData_, std::min(n, anglesSourceData_.size()), std::max(frameWidth, frameHeight));
  std::vector<kit::Point> bySlot;
  for (int k = 0; k < VZNailTracker::kSlots; ++k)
    bySlot.push_back(step.source[k] >= 0 ? positionData_[step.source[k]] : tracker_.live(k) ? tracker_.held(k) : park);
  if (locked) {
    five = bySlot;
  } else {
    if (frameCnt_ == kLockFrames) frameLock_ = true;  // drawn from the next frame on
    five = parked;
  }
  // Takes effect at once: the 101st frame with nails already draws its raw tips.
  if (frameCnt_ > kSmoothedFrames) kmEnable_ = false;

  std::vector<kit::Point> drawn;
  if (kmEnable_) {
    if (realTips && smootherParked_ && hooks_.restartSmoother) {
      hooks_.restartSmoother();
    } else if (realTips && hooks_.restartFinger) {
      for (int k = 0; k < VZNailTracker::kSlots; ++k)
        if (step.restart[k]) hooks_.restartFinger(static_cast<size_t>(k));
    }
    smootherParked_ = !realTips;
    drawn = hooks_.smooth ? hooks_.smooth(five, kSmootherDelay) : five;
  } else {
    // The smoother's fingers follow the parking point while raw tips are drawn.
    if (hooks_.smooth) hooks_.smooth(parked, kSmootherDelay);
    smootherParked_ = true;
    drawn = five;
  }
  if (locked) {
    // Has to come before the draw hook, which reads drawnNails() for the bases, tracks and
    // opacities.
    drawnNails_ = tracker_.update(step, drawn, positionData_, anglesSourceData_, bottomData_);
    std::vector<kit::Point> points;
    std::vector<float> angles;
    for (const auto& nail : drawnNails_) points.push_back(nail.point), angles.push_back(nail.angle);
    if (hooks_.draw) hooks_.draw(std::move(points), std::move(angles));
  } else {
    // Keeps the tracker's fingers current with the raw tips; its result is not drawn.
    tracker_.update(step, bySlot, positionData_, anglesSourceData_, bottomData_);
    if (hooks_.draw) hooks_.draw(std::move(drawn), anglesSourceData_);
  }

  if (n > 0) {
    cannotFoundAnyNailCnt_ = 0;
  } else {
    ++cannotFoundAnyNailCnt_;
  }
  if (cannotFoundAnyNailCnt_ > kEmptyFramesBeforeReset) resetWarmUp();
  noteLooking();
}

void VZTryOnFrameLoop::noteLooking() {
  const bool looking = cannotFoundAnyNailCnt_ > kEmptyFramesBeforeReset;
  if (looking == looking_) return;
  looking_ = looking;
  if (hooks_.lookingForHand) hooks_.lookingForHand(looking);
}

void VZTryOnFrameLoop::processPageOneFrame(double frameWidth, double frameHeight) {
  if (ispageIndex1_) {
    if (hooks_.pauseGL) hooks_.pauseGL();
    ispageIndex1_ = false;
    ispageIndex0_ = true;
    if (hooks_.switchDraw) hooks_.switchDraw(1);
  }
  drawnNails_.clear();
  resetWarmUp();
  if (hooks_.smooth) hooks_.smooth(std::vector<kit::Point>(5, parkingPoint(frameWidth, frameHeight)), kSmootherDelay);
  smootherParked_ = true;
}
