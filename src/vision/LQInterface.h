#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/core/Make.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "vision/BGRAVideoFrame.h"
#include "vision/LQPoint.h"

namespace cv {
class Mat;
}
class Hand;

// The one way into the hand and nail detector. One object serves one camera frame: the camera
// screen makes a new one per frame, runs a detection entry and reads the results back.
// Coordinates: tips and bottoms in frame pixels; the palm centre and radius in pixels of the
// detection image (a third of the frame in each direction). Not thread-safe; use from one queue.
class LQInterface : public kit::Object {
 public:
  using PointArray = std::vector<kit::Point>;
  using NumberArray = std::vector<float>;

  // Detection entries.
  bool DetectHandOnly_BitMap(const BGRAVideoFrame& frame);
  // Touch-colour detection with the colour under the user's finger (nullopt: none picked yet).
  bool DetectHandOnly_BitMap(const BGRAVideoFrame& frame, const std::optional<kit::Color>& touchPointColor);
  bool DetectHandOnly_uiimage(const kit::ImagePtr& image);
  // Paints the nail texture on every nail found; the input itself when no nail is found.
  kit::ImagePtr DetectHand(const kit::ImagePtr& hand, const kit::ImagePtr& nails);
  // The three bytes of a three-channel matrix at a point; nullopt outside the matrix.
  std::optional<std::array<uint8_t, 3>> color(const cv::Mat& mat, kit::Point location) const;

  // Nail target matching.
  bool MatchTarget(std::vector<LQPointList> candidates, std::vector<int32_t> flags, LQIntPoint palmCenter);
  bool MatchTarget(std::vector<LQPointList> candidates);
  void OriginalPosition();
  void sendPositionData(std::vector<LQPointList> pairs);
  bool sendPositionData(std::vector<LQPointList> pairs, LQIntPoint palmCenter);

  // Result readers: the facade's own arrays (null until the first successful detection).
  std::shared_ptr<PointArray> getNailsPosition_test() const { return tipsArray_; }
  std::shared_ptr<PointArray> getNailsBottom_test() const { return bottomsArray_; }
  std::shared_ptr<NumberArray> getNailsAngles_test() const { return anglesArray_; }
  int64_t getHandOrientation() const { return street_no_; }
  int64_t getHandCondition() const { return pos_; }
  // The hand mask and its outline as pictures, made when first asked for.
  kit::ImagePtr getHandMask() const;
  kit::ImagePtr getHandContour() const;
  // The hand mask as the detector made it: one 8-bit channel, 0 or 255 (null without one).
  std::shared_ptr<const cv::Mat> getHandMaskChannel() const { return handMaskChannel_; }
  kit::Point getPalmCentor() const { return PalmCentor_; }
  int64_t getPalmRadius() const { return PalmRadius_; }
  std::shared_ptr<std::vector<double>> getTouchPointColor() const { return colorAtTouchPoint_; }
  kit::ImagePtr getROI() const { return ROI_; }

  void setThreshold(double threshold) { setSkinThreshold(threshold); }
  // The frame entries' detection image: a third of the frame in each direction (0, as made), or at
  // most this many pixels long. Tips and bottoms come back in the frame's pixels either way.
  void setLongestDetectionSide(int pixels) { longestDetectionSide_ = pixels; }

  // The stored nail positions (detection-image pixels): empty until the first detection.
  const std::vector<LQPointList>& nails() const { return Nails_; }

  // Properties.
  bool isHandDetected() const { return isHandDetected_; }
  void setIsHandDetected(bool v) { isHandDetected_ = v; }
  bool isFingerDetected() const { return isFingerDetected_; }
  void setIsFingerDetected(bool v) { isFingerDetected_ = v; }
  bool isManualRecognition() const { return isManualRecognition_; }
  void setIsManualRecognition(bool v) { isManualRecognition_ = v; }
  void setStreet_no(int32_t v) { street_no_ = v; }
  int32_t pos() const { return pos_; }
  void setPos(int32_t v) { pos_ = v; }
  int32_t ImageHeight() const { return ImageHeight_; }
  void setImageHeight(int32_t v) { ImageHeight_ = v; }
  std::shared_ptr<NumberArray> anglesSourceData() const { return anglesSourceData_; }
  void setAnglesSourceData(std::shared_ptr<NumberArray> v) { anglesSourceData_ = std::move(v); }
  std::shared_ptr<NumberArray> positionX() const { return positionX_; }
  void setPositionX(std::shared_ptr<NumberArray> v) { positionX_ = std::move(v); }
  std::shared_ptr<NumberArray> positionY() const { return positionY_; }
  void setPositionY(std::shared_ptr<NumberArray> v) { positionY_ = std::move(v); }
  void setAnglesArray(std::shared_ptr<NumberArray> v) { anglesArray_ = std::move(v); }
  void setTipsArray(std::shared_ptr<PointArray> v) { tipsArray_ = std::move(v); }
  void setBottomsArray(std::shared_ptr<PointArray> v) { bottomsArray_ = std::move(v); }
  kit::ImagePtr testImg() const { return testImg_; }
  void setTestImg(kit::ImagePtr v) { testImg_ = std::move(v); }
  kit::ImagePtr ROI() const { return ROI_; }
  void setROI(kit::ImagePtr v) { ROI_ = std::move(v); }
  kit::ImagePtr HandMask() const { return getHandMask(); }
  void setHandMask(kit::ImagePtr v) { HandMask_ = std::move(v), handMaskChannel_.reset(); }
  kit::ImagePtr HandContour() const { return getHandContour(); }
  void setHandContour(kit::ImagePtr v) { HandContour_ = std::move(v), drawHandContour_ = nullptr; }
  int64_t PalmRadius() const { return PalmRadius_; }
  void setPalmRadius(int64_t v) { PalmRadius_ = v; }
  void setColorAtTouchPoint(std::shared_ptr<std::vector<double>> v) { colorAtTouchPoint_ = std::move(v); }
  void setSkinThreshold(double v) { skinThreshold_ = v; }
  kit::Point PalmCentor() const { return PalmCentor_; }
  void setPalmCentor(kit::Point v) { PalmCentor_ = v; }

 private:
  bool detectFrame(const BGRAVideoFrame& frame, const std::array<uint8_t, 3>* touchColor);
  void computeNailAngles(Hand& hand);
  void originalPositionForHeight(int height);
  void writeSortedPairs(std::vector<LQPointList>& pairs);

  std::vector<LQPointList> Nails_;
  bool isHandDetected_ = false;
  bool isFingerDetected_ = false;
  bool isManualRecognition_ = false;
  int32_t street_no_ = 0;
  int32_t pos_ = 0;
  int32_t ImageHeight_ = 0;
  std::shared_ptr<NumberArray> anglesSourceData_;
  std::shared_ptr<NumberArray> positionX_;
  std::shared_ptr<NumberArray> positionY_;
  std::shared_ptr<NumberArray> anglesArray_;
  std::shared_ptr<PointArray> tipsArray_;
  std::shared_ptr<PointArray> bottomsArray_;
  kit::ImagePtr testImg_;
  kit::ImagePtr ROI_;
  mutable kit::ImagePtr HandMask_;
  mutable kit::ImagePtr HandContour_;
  std::shared_ptr<const cv::Mat> handMaskChannel_;          // HandMask_'s pixels, before it is made
  mutable std::function<kit::ImagePtr()> drawHandContour_;  // makes HandContour_ when first asked for
  int64_t PalmRadius_ = 0;
  std::shared_ptr<std::vector<double>> colorAtTouchPoint_;
  double skinThreshold_ = 0;
  kit::Point PalmCentor_;
  int longestDetectionSide_ = 0;
  // Frame pixels per detection-image pixel, across and down, of the last detection.
  double scaleX_ = 3, scaleY_ = 3;
};
