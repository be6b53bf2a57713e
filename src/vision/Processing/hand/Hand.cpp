/*
 * Runs the stages of a hand detection and leaves their results in the Hand's members for the
 * caller to read. Modes 1 and 2 differ only in how the mask is made and then share runHandOnly:
 * contours, palm, orientation, condition, fingers. Mode 0 pairs nail tips with bottoms and puts
 * them into the finger slots. A stage that fails ends the hand-only run, so members of later
 * stages keep their earlier values.
 */
#include "vision/Processing/hand/Hand.h"

#include <iostream>
#include <opencv2/imgproc.hpp>

#include "vision/Processing/hand/HandMask.h"
#include "vision/Processing/hand/HandShape.h"
#include "vision/Processing/hand/NailSearch.h"
#include "vision/Processing/outlines/HandContours.h"
#include "vision/Processing/tools/Tools.h"

Hand::Hand() {
  init();
}

Hand::~Hand() = default;

// Resets the counts, codes and found flags and makes new fingers; the mask, contours and finger
// pairs are not touched. Finger pointers taken before a second call are no longer valid after it.
void Hand::init() {
  maskPixelCount = 0;
  fingerCount = 0;
  orientation = 7;
  condition = -1;
  palmFound = massCenterFound = maskFound = contourFound = hullFound = false;
  for (int i = 0; i < 5; ++i) {
    fingerRecords[i] = std::make_unique<Finger>();
    // fingers only points into fingerRecords, in reverse order: fingers[0] is record 4.
    fingers[4 - i] = fingerRecords[i].get();
  }
  contourTool = std::make_unique<Contours>();
}

namespace {

bool isEmptyInput(const cv::Mat& image) {
  if (image.empty()) {
    std::cout << "input data is empty!\n";
    return true;
  }
  return false;
}

}  // namespace

bool Hand::detectHand(const cv::Mat& image, int& count, int mode) {
  if (isEmptyInput(image)) return false;
  // Mode 0 needs a four-channel picture and returns false for another. A mode not listed here also
  // returns false.
  if (mode == 0) return detectWithNails(image, count);
  if (mode == 1) return detectHandOnly(image, count);
  return false;
}

bool Hand::detectHand(const cv::Mat& image, cv::Vec3b touchedColor, int& count, int mode, float threshold) {
  if (isEmptyInput(image)) return false;
  if (mode == 0) return detectWithNails(image, count);
  if (mode == 1) return detectHandOnly(image, count);
  if (mode == 2) return detectHandOnly(image, touchedColor, count, threshold);
  return false;
}

// The caller's count is left as passed in; the number of fingers is the size of fingerPairs.
bool Hand::detectHandOnly(const cv::Mat& image, int& /*count*/) {
  return runHandOnly(getHandMask(*this, image, 10000));
}

bool Hand::detectHandOnly(const cv::Mat& image, cv::Vec3b touchedColor, int& /*count*/, float threshold) {
  return runHandOnly(getHandMask(*this, image, touchedColor, 10000, threshold));
}

// The stages of modes 1 and 2 after the mask.
bool Hand::runHandOnly(const cv::Mat& runMask) {
  // Stored before any stage can fail, so the caller can show a mask even when the result is false.
  mask = runMask.clone();
  if (!mask.empty()) maskFound = true;
  // Success has to mean at least one contour, since the next line takes the front one.
  if (!extractHandContours(*this, runMask, contours)) return false;
  handBox = cv::boundingRect(contours.front());
  const auto [centre, radius] = getPalmCenter(*this, runMask);
  palmCenter = centre;
  palmRadius = radius;
  palmFound = true;
  // The orientation stage gets its own copy, so the contours stay intact for findFingers and for
  // the outline drawn later.
  orientation = computeHandOrientation(*this, runMask, VisionGroups(contours));
  // Stopping here leaves the palm set, while the condition and the finger pairs are not updated.
  if (orientation == -1) return false;
  condition = computeHandCondition(*this, runMask, palmCenter, orientation);
  return findFingers(runMask, contours, palmCenter, fingerPairs, fingerFlags);
}

// Tips come from the colour picture and the mask, bottoms from the mask alone. A picture without
// four channels leaves count untouched.
bool Hand::detectWithNails(const cv::Mat& image, int& count) {
  if (image.channels() != 4) return false;
  cv::Mat bgr;
  cv::cvtColor(image, bgr, cv::COLOR_BGRA2BGR);
  const cv::Mat handMask = getHandMask(*this, bgr, 10000);
  // The contour stage reads the stored mask, so store it first.
  mask = handMask.clone();
  if (!mask.empty()) maskFound = true;
  extractStoredContours(*this);
  getMaskCenter(*this);
  VisionPoints tips, bottoms;
  findNailCandidates(*this, bgr, handMask, tips, 0);
  // Drops tips in the first six columns or rows before pairing, so they cannot take a bottom: (5,
  // 200) goes, (6, 6) stays.
  std::erase_if(tips, [](const cv::Point& p) { return p.x <= 5 || p.y <= 5; });
  findNailsByErosion(*this, handMask, bottoms);
  VisionGroups pairs;
  pairNearestPoints(tips, bottoms, pairs, 50);
  placeFingers(pairs, count);
  return count > 0;
}

// Fills the slots in pair order and zeroes the rest, so no slot keeps points from an earlier run.
// Three pairs fill slots 0 to 2 and give a count of 3; seven give 5, and the last two are dropped.
// Every pair used needs two entries.
bool Hand::placeFingers(const VisionGroups& pairs, int& count) {
  const int n = std::min<int>(static_cast<int>(pairs.size()), 5);
  for (int i = 0; i < 5; ++i) {
    Finger& finger = *fingers[i];
    if (i < n) {
      finger.points[8] = pairs[i][1];
      finger.points[0] = pairs[i][0];
    } else {
      finger.points[8] = cv::Point(0, 0);
      finger.points[0] = cv::Point(0, 0);
    }
  }
  count = n;
  fingerCount = n;
  return true;
}
