#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "tryon/pipeline/VZNailPicture.h"

namespace cv {
class Mat;
}

// Paints a design's nails into a photograph the way a manicure sits on a hand: each nail sized
// from its finger (its length from the cuticle and free edge seen along the finger when they show),
// laid along the finger's centre line with its free edge at the finger's end, clipped to the nail
// plate found in the photograph (by GrabCut, or by the nail's colour against the skin round it),
// lit by the nail's own light and as soft as the photograph around it. Works on the photograph's own pixels (no GL),
// one picture at a time.
class VZNailPainter {
 public:
  // One finger as the detector gives it, in the frame's pixels: its tip and the middle of its base.
  // In a video, `track` names the finger from frame to frame (0: none), and a nail whose finger is
  // lost is painted where it was last, at `opacity` below 1.
  struct Finger {
    kit::Point tip, base;
    int track = 0;
    double opacity = 1;
  };
  // Where a nail was painted.
  struct Nail {
    bool painted = false;
    // The tip is no fingertip (the hand lies ahead of its end, its end shows no plate, or no finger
    // of its hand could be measured): no design belongs there, not even one drawn at the camera's
    // fixed size.
    bool refused = false;
    kit::Point end;     // the finger's end on its centre line: the nail's free edge
    kit::Point centre;  // the centre of the paint laid down
    double angle = 0;   // degrees from the frame's downward axis towards its rightward axis, tip to base
    double fingerWidth = 0;
    double width = 0, length = 0;  // the nail as sized from the finger
    bool plateFound = false;       // clipped to the plate found in the photograph, not the predicted shape
    VZNailPicture picture;         // paintPictures(): the paint laid on the nail, over the frame's pixels
  };
  // Milliseconds spent in one paint() call: the finger measures and drawing, and the plate finding.
  struct Timing {
    double drawMs = 0, plateMs = 0;
  };

  // The nail plate's width as a share of the finger's width near its tip, and how far its free edge
  // lies inside the finger's end (the fingertip's pad shows beyond it), in finger widths.
  static constexpr double kPlateWidthShare = 0.72;
  static constexpr double kFreeEdgeInset = 0.1;
  // A finger's width when no finger of the hand could be measured, over the frame's long side: the
  // camera's nail (22 of the view's 500 points, painted over 0.78 of it) as a plate of such a finger.
  static constexpr double kFallbackFingerWidth = 22.0 / 500 * 0.78 / kPlateWidthShare;
  // The narrowest finger of a hand, over the hand's middle finger width.
  static constexpr double kNarrowestFinger = 0.5;
  // The design's length over its width is kept within these.
  static constexpr double kMinAspect = 0.8, kMaxAspect = 1.8;

  // The design's five nail pictures (its 2D textures), finger by finger; unreadable ones paint nothing.
  explicit VZNailPainter(const std::vector<std::string>& designTextures);
  ~VZNailPainter();

  // What a video's frames keep of the nails painted in the frame before, by track. A finger is
  // where most of its last kMeasuresKept frames put it (the middle values of its tips, of its end
  // from its tip, of its line and of its width). A steady finger (the hand's shift since its nail
  // was sized, the middle of its fingers' when three or more are followed, else its own, within
  // kSteadyShift of its width, and what is measured of it now within the measures' own scatter of
  // the nail as sized: its end within kSteadyDrift widths, its line within kSteadyTurn degrees, its
  // width within kSteadyWidth) keeps its nail and plate, so that its outline does not boil with the
  // noise of the frames, and so does one out of that band in one frame alone: it follows once it is
  // out of it in two frames in a row, its tip nearer the one of the frame before than its nail's. A
  // kept nail goes when its end looks closed (no fingertip) in two frames in a row; a finger that
  // cannot be measured in a frame keeps the width it was last measured at; a finger on a new track
  // ending within kFoundAgainReach of a lost finger's width of that finger's nail takes it over;
  // a lost finger's paint fades where it was, over no more frames than it was painted in a row
  // (a nail painted in a frame or two was as likely no nail at all). A new finger gets its nail
  // once it has shown a plate (a step of kJustNoticeable) in two frames in a row, as a tip is drawn
  // once it is seen twice, and one that cannot be measured once it has ended in the open in two
  // frames in a row; a finger that takes a lost finger's nail over is not judged again.
  // Frames without any finger (the whole hand lost) keep the nails for kHandHeldFrames frames, so
  // that the hand's fingers found again on new tracks take them over as they were, painted at once.
  class Memory {
   public:
    Memory();
    ~Memory();
    void clear();

   private:
    friend class VZNailPainter;
    struct Kept;
    std::vector<std::shared_ptr<Kept>> kept_;
    std::vector<int> plateSeenOnce_;  // new tracks whose plate the frame before showed first
    int handLost_ = 0;                // frames in a row without any finger, up to the last
  };
  static constexpr double kSteadyShift = 0.08, kSteadyDrift = 0.25, kSteadyTurn = 12, kSteadyWidth = 0.2;
  // A video's finger is measured over its last kMeasuresKept frames.
  static constexpr int kMeasuresKept = 5;
  // A finger on a new track ending within this share of a lost finger's width of where that finger
  // left its nail is that finger found again.
  static constexpr double kFoundAgainReach = 0.5;
  // A hand lost for up to this many frames in a row is found again where it was: as many as a
  // lost finger's nail fades over (VZNailTracker::kFadeFrames).
  static constexpr int kHandHeldFrames = 5;

  // Whether the fingers' ends show nail plates, as on the back of a hand: the cuticle, the edge
  // where the plate meets the skin across the finger, is a colour step. The palm side shows the
  // fingertips' pads, which have no such edge: a hand none of whose measured fingers' ends in the
  // open shows a step of kClearPlate is the palm side (a finger's end read past a skin mask that
  // leaves a painted nail out, where its nail is laid). True when fewer than kFingersToJudgeAHand
  // ends can be judged: one or two fingers may be anything. paint() refuses a single measured
  // finger's end whose step a person could not see (below kJustNoticeable), and in a video a new
  // finger's until it has shown its plate in two frames in a row. It refuses, too, every new finger
  // of a hand none of whose fingers could be measured: such a hand tells neither its nails' size nor
  // whether they are plates.
  static bool showsNailPlates(const cv::Mat& frame, const cv::Mat& handMask, const std::vector<Finger>& fingers);
  // The least colour difference (CIE76 Lab) a person notices side by side.
  static constexpr double kJustNoticeable = 2.3;
  // A hand's clearest plate, half as much again: the largest of a few fingertips' steps rises with
  // the frame's noise and with tips that land beside the nail, so a hand is judged with a margin.
  static constexpr double kClearPlate = 1.5 * kJustNoticeable;
  static constexpr size_t kFingersToJudgeAHand = 3;

  // Paints finger i with picture i % 5 into `frame` (BGRA); a finger whose tip lies outside the
  // frame paints nothing. `handMask` is the detector's hand mask
  // (8-bit, non-zero on the hand, any size: it is stretched over the frame). With `memory`, the
  // fingers are successive frames' (their tracks set).
  std::vector<Nail> paint(cv::Mat& frame, const cv::Mat& handMask, const std::vector<Finger>& fingers,
                          Timing* timing = nullptr, Memory* memory = nullptr) const;
  // The same nails, sized, placed and clipped alike, each painted as a picture of its own (its
  // `picture`) and the frame left as it is: what the camera's GL view lays over the live picture. A
  // lost finger's picture is its paint as it was, at full strength: the GL view draws it at the
  // finger's opacity.
  std::vector<Nail> paintPictures(const cv::Mat& frame, const cv::Mat& handMask, const std::vector<Finger>& fingers,
                                  Timing* timing = nullptr, Memory* memory = nullptr) const;

 private:
  struct Design;
  struct FrameWork;
  std::vector<Nail> paintNails(cv::Mat& frame, const cv::Mat& handMask, const std::vector<Finger>& fingers,
                               Timing* timing, bool pictures, Memory* memory) const;
  std::vector<std::shared_ptr<Design>> designs_;
};
