#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "vision/Processing/VisionCV.h"
#include "vision/Processing/hand/Finger.h"
#include "vision/Processing/outlines/Contours.h"

// The working object of one detection run on a detection image: the stages hand their results
// to each other through its fields; a Hand serves one run and is then discarded. Modes:
// 0 nail tips and bottoms paired on the contour, 1 automatic skin mask and finger assembly,
// 2 as 1 with the mask taken from a touched colour.
class Hand {
 public:
  Hand();
  ~Hand();
  Hand(const Hand&) = delete;
  Hand& operator=(const Hand&) = delete;

  bool detectHand(const cv::Mat& image, int& fingerCount, int mode);
  // The touched colour is blue, green, red.
  bool detectHand(const cv::Mat& image, cv::Vec3b touchedColor, int& fingerCount, int mode, float threshold);
  bool detectWithNails(const cv::Mat& image, int& fingerCount);
  bool detectHandOnly(const cv::Mat& image, int& fingerCount);
  bool detectHandOnly(const cv::Mat& image, cv::Vec3b touchedColor, int& fingerCount, float threshold);
  bool placeFingers(const VisionGroups& pairs, int& fingerCount);
  int getOrientation() const { return orientation; }
  int getCondition() const { return condition; }

  // Finger stage of modes 1 and 2: fills fingerPairs and fingerFlags.
  bool findFingers(const cv::Mat& handMask, VisionGroups contourList, cv::Point palm, VisionGroups& pairs,
                   std::vector<int32_t>& flags);
  bool findFingerValleys(const VisionGroups& contourList, VisionPoints& valleys);
  bool isChordMidpointInMask(const VisionPoints& outline, int index, int k) const;
  bool findTipsByCurvature(const VisionPoints& outline, VisionPoints& tipPoints, VisionIndices& tipIdx,
                           VisionPoints& valleyPoints, VisionIndices& valleyIdx, int k);
  bool findTipsByDistance(const VisionPoints& outline, cv::Point center, VisionPoints& tipPoints, VisionIndices& tipIdx,
                          VisionPoints& valleyPoints, VisionIndices& valleyIdx);
  bool mergeTipCandidates(const VisionIndices& a, const VisionIndices& b, const VisionIndices& c, VisionIndices& out);
  bool mergeValleyCandidates(const VisionIndices& a, const VisionIndices& b, const VisionIndices& c,
                             VisionIndices& out);
  bool filterBorderTips(const cv::Mat& handMask, const VisionPoints& outline, VisionIndices& tips);
  bool pairTipsWithValleys(const VisionIndices& tips, const VisionIndices& valleys, int ringSize, VisionIndices& out);
  bool buildFingers(const VisionPoints& outline, const VisionIndices& tips, const VisionIndices& pairedValleys,
                    VisionGroups& pairs, std::vector<int32_t>& flags);
  bool resolveFingerFlags(const VisionGroups& pairs, std::vector<int32_t>& flags);
  // The hand test of the fingers the flags kept (flag 1); a finger it refuses gets flag -1.
  // - Against each other: one that points against more than half of the others (their directions,
  //   tip from bottom, more than 120 degrees apart: a cosine below kOpposed) is none of a hand's (an
  //   animal's tail against its leg or its head). The fingers of one hand all leave its palm on one
  //   side: a spread hand's thumb lies at most about 120 degrees from its little finger.
  // - Against the palm, once its radius is known. A finger leaves the palm outwards, along the line
  //   from the palm's centre through the finger's bottom; only a thumb lies crossways to it (more than
  //   60 degrees off: a cosine below kCrossways), and a thumb is short. A lone finger crossways and
  //   longer than kLongestCrossways palm radii is an animal's tail or a stem.
  // - Three or more long fingers (each past kLongAlike palm radii) whose lengths are alike (their
  //   spread, standard deviation over mean, below kAlikeLengths) are legs standing on one ground: a
  //   hand's fingers step down in length from its middle finger, and are shorter.
  void refuseWhatNoHandHas(const VisionGroups& pairs, std::vector<int32_t>& flags) const;
  static constexpr double kOpposed = -0.5;
  static constexpr double kCrossways = 0.5;
  static constexpr double kLongestCrossways = 2.0;
  static constexpr double kLongAlike = 1.8;
  static constexpr double kAlikeLengths = 0.06;

  double palmRadius = 0;  // no value until the palm-centre stage has run
  int32_t fingerCount = 0;
  int32_t orientation = 7;
  int32_t condition = -1;
  cv::Rect handBox;
  cv::Rect conditionBox;
  cv::Mat mask;
  cv::Point palmCenter;
  VisionGroups fingerPairs;
  VisionGroups contours;
  VisionPoints outline;
  VisionPoints hull;
  std::vector<int32_t> fingerFlags;
  std::array<Finger*, 5> fingers{};
  bool palmFound = false;
  bool massCenterFound = false;
  bool maskFound = false;
  bool contourFound = false;
  bool hullFound = false;
  cv::Mat canvas;
  VisionIndices tipIndices;
  VisionIndices rejectedTipIndices;
  VisionPoints rejectedTipPoints;
  int32_t maskPixelCount = 0;
  cv::Point massCenter;
  std::array<std::unique_ptr<Finger>, 5> fingerRecords;
  std::unique_ptr<Contours> contourTool;

 private:
  void init();
  bool runHandOnly(const cv::Mat& runMask);
};
