#include "tryon/pipeline/VZTryOnFrameLoop.h"

#include <utility>

VZTryOnFrameLoop::VZTryOnFrameLoop(Hooks hooks) : hooks_(std::move(hooks)) {}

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

void VZTryOnFrameLoop::setLists(std::vector<kit::Point> tips, std::vector<float> angles) {
  std::lock_guard<std::mutex> lock(listsMutex_);
  positionData_ = std::move(tips);
  anglesSourceData_ = std::move(angles);
  listsFrameSize_ = {imageWidth_, imageHeight_};
}

void VZTryOnFrameLoop::resetWarmUp() {
  frameCnt_ = 0;
  frameLock_ = false;
  kmEnable_ = true;
}

void VZTryOnFrameLoop::processFrame(double frameWidth, double frameHeight, const std::function<Detection()>& detect) {
  const kit::Point park = parkingPoint(frameWidth, frameHeight);
  const std::vector<kit::Point> parked(5, park);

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

  if (!d.ok) {
    if (hooks_.detectionFailed) hooks_.detectionFailed();
    if (hooks_.pauseGL) hooks_.pauseGL();
    setLists({}, {});
    if (++cannotFoundAnyNailCnt_ > kEmptyFramesBeforeReset) resetWarmUp();
    if (hooks_.smooth) hooks_.smooth(parked, kSmootherDelay);
    smootherParked_ = true;
    return;
  }

  setLists(std::move(d.tips), std::move(d.angles));
  bottomData_ = std::move(d.bottoms);
  const size_t n = positionData_.size();

  std::vector<kit::Point> five;
  if (n > 0) ++frameCnt_;
  const bool realTips = frameLock_ && n > 0;
  if (frameLock_) {
    for (size_t j = 0; j < 5; ++j) five.push_back(j < n ? positionData_[j] : park);
  } else {
    if (frameCnt_ == kLockFrames) frameLock_ = true;  // drawn from the next frame on
    five = parked;
  }
  if (frameCnt_ > kSmoothedFrames) kmEnable_ = false;

  std::vector<kit::Point> drawn;
  if (kmEnable_) {
    if (realTips && smootherParked_ && hooks_.restartSmoother) hooks_.restartSmoother();
    smootherParked_ = !realTips;
    drawn = hooks_.smooth ? hooks_.smooth(five, kSmootherDelay) : five;
  } else {
    // The smoother's fingers follow the parking point while raw tips are drawn.
    if (hooks_.smooth) hooks_.smooth(parked, kSmootherDelay);
    smootherParked_ = true;
    drawn = positionData_;
  }
  if (hooks_.draw) hooks_.draw(std::move(drawn), anglesSourceData_);

  if (n > 0) {
    cannotFoundAnyNailCnt_ = 0;
  } else {
    ++cannotFoundAnyNailCnt_;
  }
  if (cannotFoundAnyNailCnt_ > kEmptyFramesBeforeReset) resetWarmUp();
}

void VZTryOnFrameLoop::processPageOneFrame(double frameWidth, double frameHeight) {
  if (ispageIndex1_) {
    if (hooks_.pauseGL) hooks_.pauseGL();
    ispageIndex1_ = false;
    ispageIndex0_ = true;
    if (hooks_.switchDraw) hooks_.switchDraw(1);
  }
  resetWarmUp();
  if (hooks_.smooth) hooks_.smooth(std::vector<kit::Point>(5, parkingPoint(frameWidth, frameHeight)), kSmootherDelay);
  smootherParked_ = true;
}
