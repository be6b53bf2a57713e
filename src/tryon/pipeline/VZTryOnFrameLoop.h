#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "kit/core/Geometry.h"
#include "tryon/pipeline/VZNailTracker.h"

// What the live try-on does with every camera frame, apart from the screen: detection, the
// 20-frame warm-up at the parking point, the lock, smoothing up to the 100th frame with nails,
// raw tips afterwards, clearing on a failed detection and the reset after more than 20 frames
// in a row without a nail. VZTryOnPipeline drives it for the camera screen and the desktop try-on.
// Once locked, each of the smoother's five filters follows one finger (VZNailTracker): the nails
// are drawn in the order of the filters, and a nail whose finger is lost fades where it was.
//
// It runs on the frame queue, one frame at a time. Everything it hands to the drawing gets a copy
// of this frame's lists, so the main queue never reads lists the frame queue is changing.
class VZTryOnFrameLoop {
 public:
  struct Detection {
    bool ok = false;
    int64_t condition = -1;
    std::vector<kit::Point> tips;     // frame pixels, at most five
    std::vector<float> angles;        // degrees, one per tip
    std::vector<kit::Point> bottoms;  // frame pixels, in the order of the tips
  };

  // The collaborators of one loop: the smoother, the drawing facade and the page.
  struct Hooks {
    // One predict-and-correct step of the five per-finger filters; returns five estimates.
    std::function<std::vector<kit::Point>(const std::vector<kit::Point>& five, double delay)> smooth;
    // Forgets the filters' states, so that the next step returns its points unchanged.
    std::function<void()> restartSmoother;
    // Forgets filter k's state alone: its finger is a new one.
    std::function<void(size_t k)> restartFinger;
    std::function<void()> pauseGL;             // clears the drawn nails (frame queue)
    std::function<void(int mode)> switchDraw;  // 0: 2D, 1: 3D (frame queue)
    // Draws one nail per index present in both lists; posted to the main queue by the caller.
    std::function<void(std::vector<kit::Point> points, std::vector<float> angles)> draw;
    // A new hand condition to show: its code, and whether the frame's detection matched nails
    // (told apart for code 0 only, whose hint depends on it).
    std::function<void(int64_t condition, bool nailsFound)> conditionChanged;
    std::function<void()> detectionFailed;  // e.g. hide the mask over the preview
    // The loop starts (true) or stops (false) looking for a hand: more than kEmptyFramesBeforeReset
    // frames in a row have gone without a nail, or a frame with one came after them. The person is
    // told while it looks.
    std::function<void(bool looking)> lookingForHand;
  };

  static constexpr int kLockFrames = 20;
  static constexpr int kSmoothedFrames = 100;
  static constexpr int kEmptyFramesBeforeReset = 20;
  static constexpr double kSmootherDelay = 1e-8;

  explicit VZTryOnFrameLoop(Hooks hooks);

  // Where nails that are not drawn at a detected tip are parked: chosen by the frame's height,
  // and moved 100 pixels past the right edge when that place lies inside the frame.
  static kit::Point parkingPoint(double frameWidth, double frameHeight);

  // The detection page (page 0): `detect` runs the facade on this frame.
  void processFrame(double frameWidth, double frameHeight, const std::function<Detection()>& detect);
  // The 3D page (page 1): no detection; the loop goes back to warm-up.
  void processPageOneFrame(double frameWidth, double frameHeight);

  // The tips and angles of the last processed frame and that frame's pixel size, taken together
  // under the loop's own lock: what the main queue hands over while the frame queue goes on
  // replacing the lists.
  struct Snapshot {
    std::vector<kit::Point> tips;
    std::vector<float> angles;
    kit::Size frameSize;
  };
  Snapshot snapshot() const;

  // State, as the camera page reads it (on the frame queue).
  int frameCnt() const { return frameCnt_; }
  bool frameLock() const { return frameLock_; }
  bool kmEnable() const { return kmEnable_; }
  int cannotFoundAnyNailCnt() const { return cannotFoundAnyNailCnt_; }
  const std::vector<kit::Point>& positionData() const { return positionData_; }
  const std::vector<float>& anglesSourceData() const { return anglesSourceData_; }
  const std::vector<kit::Point>& bottomData() const { return bottomData_; }
  // The nails of the last draw once locked, in the order drawn (empty before the lock).
  const std::vector<VZNailTracker::Nail>& drawnNails() const { return drawnNails_; }
  double imageWidth() const { return imageWidth_; }
  double imageHeight() const { return imageHeight_; }
  int64_t lastCondition() const { return condition_; }
  // More than kEmptyFramesBeforeReset frames in a row without a nail (Hooks::lookingForHand).
  bool lookingForHand() const { return looking_; }

 private:
  void resetWarmUp();
  void noteLooking();  // tells the hooks when lookingForHand changes
  // Replaces the lists under the snapshot lock.
  void setLists(std::vector<kit::Point> tips, std::vector<float> angles);
  Hooks hooks_;
  mutable std::mutex listsMutex_;
  int frameCnt_ = 0;
  bool frameLock_ = false;
  bool kmEnable_ = true;
  int cannotFoundAnyNailCnt_ = 0;
  bool looking_ = false;
  // The smoother was last fed the parking point: the first real tips restart it there, so that the
  // nails start at their tips instead of swinging in from the parking point.
  bool smootherParked_ = true;
  bool ispageIndex0_ = true;
  bool ispageIndex1_ = true;
  int64_t condition_ = -2;  // no code yet: the first one reported always differs
  bool conditionNailsFound_ = false;
  double imageWidth_ = 0, imageHeight_ = 0;
  kit::Size listsFrameSize_;  // the frame the lists belong to, under the snapshot lock
  std::vector<kit::Point> positionData_;
  std::vector<float> anglesSourceData_;
  std::vector<kit::Point> bottomData_;
  VZNailTracker tracker_;
  std::vector<VZNailTracker::Nail> drawnNails_;
};
