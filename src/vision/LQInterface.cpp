/*
 * Runs the hand detector on a camera frame or a picture and keeps what it finds. An input is
 * shrunk to a detection image, a Hand of the call's own searches it, and its finger pairs go
 * through MatchTarget, which writes tips and bottoms back in input pixels with scaleX_ and
 * scaleY_. Those scales therefore have to be set before matching, and computeNailAngles has to
 * follow it. DetectHand goes another way: it skips matching and paints a texture at each flagged
 * nail. Mask and outline pictures are drawn on first request from data kept here.
 */
#include "vision/LQInterface.h"

#include <algorithm>
#include <limits>
#include <opencv2/imgproc.hpp>

#include "kit/core/Limits.h"

#include "vision/Processing/DetectionImage.h"
#include "vision/Processing/hand/Hand.h"
#include "vision/UIImage+UIImage_OpenCV.h"

namespace {

constexpr int kReduction = 3;  // the detection image is a third of the frame in each direction

// A frame the detector can look at: at least a pixel of the detection image each way, and within the
// picture limit, which every path that takes pictures in refuses past.
bool isUsableFrame(const BGRAVideoFrame& frame) {
  constexpr auto kMaxPixels = static_cast<uint64_t>(kit::limits::kImagePixels);
  // Each side is held to the limit before the two are multiplied, which bounds the product. The
  // stride has to cover four bytes per pixel; it may be longer, for padded rows.
  return frame.data != nullptr && frame.width >= kReduction && frame.height >= kReduction &&
         frame.width <= kMaxPixels && frame.height <= kMaxPixels && frame.width * frame.height <= kMaxPixels &&
         frame.stride >= 4 * frame.width && frame.stride <= std::numeric_limits<int>::max();
}

// Clamps first, then truncates: 0.5 gives 127, and 1.2 gives 255 instead of overflowing the byte.
uint8_t componentByte(double component) {
  return static_cast<uint8_t>(std::clamp(component, 0.0, 1.0) * 255.0);
}

// Order and count are kept, so list i still belongs to fingerFlags[i] when MatchTarget compares
// the two.
std::vector<LQPointList> toPointLists(const VisionGroups& groups) {
  std::vector<LQPointList> lists;
  lists.reserve(groups.size());
  for (const auto& g : groups) {
    LQPointList list;
    for (const auto& p : g) list.push_back({p.x, p.y});
    lists.push_back(std::move(list));
  }
  return lists;
}

}  // namespace

bool LQInterface::DetectHandOnly_BitMap(const BGRAVideoFrame& frame) {
  return detectFrame(frame, nullptr);
}

bool LQInterface::DetectHandOnly_BitMap(const BGRAVideoFrame& frame, const std::optional<kit::Color>& touchPointColor) {
  // No colour picked yet reads as black, as the platform answers for a missing colour.
  const kit::Color c = touchPointColor.value_or(kit::Color::rgb(0, 0, 0));
  // Blue comes first because the detection image stores its channels in that order.
  const std::array<uint8_t, 3> bgr = {componentByte(c.blue), componentByte(c.green), componentByte(c.red)};
  return detectFrame(frame, &bgr);
}

// A null touchColor selects the detector's mode 1, a colour its mode 2. True needs both a
// successful detection and a successful match; the mask, the palm and the codes are stored even
// when the result is false.
bool LQInterface::detectFrame(const BGRAVideoFrame& frame, const std::array<uint8_t, 3>* touchColor) {
  // Stored before the frame is checked, so OriginalPosition works from this height even after a
  // refused frame.
  ImageHeight_ = static_cast<int32_t>(std::min<uint64_t>(frame.height, std::numeric_limits<int32_t>::max()));
  Hand hand;
  // Detection only raises this flag; a later call without a colour leaves it up until
  // setIsManualRecognition lowers it.
  if (touchColor) isManualRecognition_ = true;
  if (!isUsableFrame(frame)) {
    // Nothing to detect on: the codes of a Hand that saw nothing.
    street_no_ = hand.getOrientation();
    // Hand::init leaves orientation 7 and condition -1. Tips, bottoms, angles and mask keep the
    // values of the previous detection.
    pos_ = hand.getCondition();
    PalmCentor_ = {};
    PalmRadius_ = 0;
    return false;
  }
  const int width = static_cast<int>(frame.width), height = static_cast<int>(frame.height);
  // This wraps the frame's memory without copying it, so frame.data must stay valid until the
  // detection image is built. The const_cast only satisfies the constructor; the pixels are just
  // read.
  const cv::Mat bgra(height, width, CV_8UC4, const_cast<uint8_t*>(frame.data), static_cast<size_t>(frame.stride));
  const cv::Mat image = detectionImageOf(bgra, longestDetectionSide_);
  // A third, each side truncated, or the frame's own shares of the working size.
  const bool third = image.cols == width / kReduction && image.rows == height / kReduction;
  // With truncated thirds the factor stays exactly 3: a width of 1000 gives 333 columns, and 1000
  // / 333 is not used. With a longest side of 320, a 1920 by 1080 frame becomes 320 by 180 and
  // both factors are 6.
  scaleX_ = third ? kReduction : double(width) / image.cols;
  scaleY_ = third ? kReduction : double(height) / image.rows;

  int fingerCount = 0;
  bool found;
  if (touchColor) {
    const cv::Vec3b colour((*touchColor)[0], (*touchColor)[1], (*touchColor)[2]);
    found = hand.detectHand(image, colour, fingerCount, 2, static_cast<float>(skinThreshold_));
  } else {
    found = hand.detectHand(image, fingerCount, 1);
  }
  street_no_ = hand.getOrientation();
  pos_ = hand.getCondition();

  bool matched = false;
  if (found) {
    // Counts all pairs, including those whose flag later keeps them out of the match. A detection
    // that fails leaves the earlier value.
    isHandDetected_ = hand.fingerPairs.size() >= 4;
    // Filled once and kept: a later frame of another height does not move the defaults, only
    // OriginalPosition does.
    if (Nails_.empty()) originalPositionForHeight(ImageHeight_);
    if (!tipsArray_) tipsArray_ = std::make_shared<PointArray>();
    if (!bottomsArray_) bottomsArray_ = std::make_shared<PointArray>();
    if (!anglesArray_) anglesArray_ = std::make_shared<NumberArray>();
    const LQIntPoint palm{hand.palmCenter.x, hand.palmCenter.y};
    matched = MatchTarget(toPointLists(hand.fingerPairs), hand.fingerFlags, palm);
    // Reads the tips and bottoms that MatchTarget has just written, so it cannot run earlier.
    computeNailAngles(hand);
  }

  // The pictures of the mask and the outline are made only for whoever asks for them.
  if (!hand.mask.empty()) {
    // The new header shares the mask's pixels by reference count, so they outlive the local Hand.
    // Clearing HandMask_ makes getHandMask build its picture from this mask and not return the old
    // one.
    handMaskChannel_ = std::make_shared<const cv::Mat>(hand.mask);
    HandMask_ = nullptr;
  }
  if (hand.contourFound) {
    HandContour_ = nullptr;
    // The closure owns the contours and the size, since the Hand is gone by the time it runs.
    // Moving them out is fine only because nothing below reads hand.contours.
    drawHandContour_ = [contours = std::move(hand.contours), size = hand.mask.size()] {
      cv::Mat contourImage = cv::Mat::zeros(size, CV_8UC3);
      cv::drawContours(contourImage, contours, -1, cv::Scalar(195, 78, 244), 1, cv::LINE_8);
      return UIImageFromCVMat(contourImage);
    };
  }
  // Not scaled, unlike the tips: with factors of 3, a centre of (100, 80) lies at (300, 240) in
  // the frame.
  PalmCentor_ = {static_cast<double>(hand.palmCenter.x), static_cast<double>(hand.palmCenter.y)};
  PalmRadius_ = static_cast<int64_t>(hand.palmRadius);
  return found && matched;
}

kit::ImagePtr LQInterface::getHandMask() const {
  // One channel's mask made a picture is grey in each colour, as it was through three channels.
  if (!HandMask_ && handMaskChannel_) HandMask_ = UIImageFromCVMat(*handMaskChannel_);
  return HandMask_;
}

kit::ImagePtr LQInterface::getHandContour() const {
  // Dropping the closure after its one run frees the contours it holds. Like getHandMask, this
  // const reader writes a cached member, so two threads must not call it together.
  if (!HandContour_ && drawHandContour_) HandContour_ = drawHandContour_(), drawHandContour_ = nullptr;
  return HandContour_;
}

// Angle i belongs to tip i and bottom i. The work stops at the shorter of the two arrays and at
// five, the number of Finger slots a Hand has. A tip at (300, 200) with its bottom at (300, 260)
// gives 0.
void LQInterface::computeNailAngles(Hand& hand) {
  if (!anglesArray_) anglesArray_ = std::make_shared<NumberArray>();
  anglesArray_->clear();
  if (!tipsArray_ || !bottomsArray_) return;
  const size_t n = std::min({tipsArray_->size(), bottomsArray_->size(), size_t{5}});
  for (size_t i = 0; i < n; ++i) {
    const kit::Point tip = (*tipsArray_)[i], bottom = (*bottomsArray_)[i];
    Finger& finger = *hand.fingers[i];
    finger.points[0] = cv::Point(static_cast<int>(tip.x), static_cast<int>(tip.y));
    finger.points[8] = cv::Point(static_cast<int>(bottom.x), static_cast<int>(bottom.y));
    anglesArray_->push_back(finger.computeAngle(cv::Point2f(finger.points[0]), cv::Point2f(finger.points[8])));
  }
}

bool LQInterface::DetectHandOnly_uiimage(const kit::ImagePtr& image) {
  // An earlier frame may have left other factors, and matching below multiplies by these.
  scaleX_ = scaleY_ = kReduction;
  const cv::Mat rgba = CVMat(image);
  // A side under three pixels would shrink to zero, which cv::resize does not accept.
  if (rgba.cols < kReduction || rgba.rows < kReduction) return false;
  cv::Mat bgr, reduced;
  cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
  cv::resize(bgr, reduced, cv::Size(rgba.cols / kReduction, rgba.rows / kReduction), 0, 0, cv::INTER_LINEAR);
  Hand hand;
  int fingerCount = 0;
  const bool found = hand.detectHand(reduced, fingerCount, 1);
  if (found) {
    // The one-argument MatchTarget compares candidates with these positions, so they must exist
    // before it runs.
    if (Nails_.empty()) originalPositionForHeight(rgba.rows);
    if (!tipsArray_) tipsArray_ = std::make_shared<PointArray>();
    if (!bottomsArray_) bottomsArray_ = std::make_shared<PointArray>();
    if (!anglesArray_) anglesArray_ = std::make_shared<NumberArray>();
    // The match result goes to isFingerDetected_ alone; the return value only says whether the
    // detector succeeded.
    MatchTarget(toPointLists(hand.fingerPairs));
    computeNailAngles(hand);
  }
  return found;
}

// Searches a quarter-size copy but paints at full size. Every early exit returns the input picture
// itself.
kit::ImagePtr LQInterface::DetectHand(const kit::ImagePtr& handImage, const kit::ImagePtr& nails) {
  constexpr int kPhotoReduction = 4;
  cv::Mat full = CVMat(handImage);
  if (full.cols < kPhotoReduction || full.rows < kPhotoReduction) return handImage;
  cv::Mat reduced, bgr;
  cv::resize(full, reduced, cv::Size(full.cols / kPhotoReduction, full.rows / kPhotoReduction), 0, 0, cv::INTER_LINEAR);
  cv::cvtColor(reduced, bgr, cv::COLOR_RGBA2BGR);
  Hand hand;
  int fingerCount = 0;
  if (!hand.detectHand(bgr, fingerCount, 1)) return handImage;

  // The nail targets, in the picture's own pixels.
  std::vector<std::pair<cv::Point, cv::Point>> targets;
  for (size_t i = 0; i < hand.fingerPairs.size() && i < hand.fingerFlags.size() && targets.size() < 5; ++i) {
    if (hand.fingerFlags[i] != 1) continue;
    // Back to full-size pixels: a tip at (50, 30) in the reduced picture becomes (200, 120).
    targets.emplace_back(hand.fingerPairs[i][0] * kPhotoReduction, hand.fingerPairs[i][1] * kPhotoReduction);
  }
  if (targets.empty()) return handImage;

  // Reached only with at least one target, so a picture without nails leaves the previous lists as
  // they were. The three lists stay parallel, one entry per target.
  for (auto* list : {&anglesSourceData_, &positionX_, &positionY_}) {
    if (!*list) *list = std::make_shared<NumberArray>();
    (*list)->clear();
  }
  const cv::Mat texture = CVMat(nails);
  for (size_t i = 0; i < targets.size(); ++i) {
    Finger& finger = *hand.fingers[i];
    finger.points[0] = targets[i].first;
    finger.points[8] = targets[i].second;
    // applyNailTexture returns before computing an angle when the texture is empty; this call
    // makes the angle pushed below valid in that case too.
    finger.computeAngle(cv::Point2f(finger.points[0]), cv::Point2f(finger.points[8]));
    finger.applyNailTexture(full, texture, 1);
    anglesSourceData_->push_back(finger.angle);
    positionX_->push_back(static_cast<float>(finger.points[0].x));
    positionY_->push_back(static_cast<float>(finger.points[0].y));
  }
  auto painted = UIImageFromCVMat(full);
  return painted ? painted : handImage;
}

std::optional<std::array<uint8_t, 3>> LQInterface::color(const cv::Mat& mat, kit::Point location) const {
  if (mat.empty() || mat.type() != CV_8UC3) return std::nullopt;
  // Written as a negated test so that a NaN coordinate, which fails every comparison, is refused
  // as well. Fractions are cut off below: (2.9, 1.2) reads column 2, row 1.
  if (!(location.x >= 0 && location.y >= 0 && location.x < mat.cols && location.y < mat.rows)) return std::nullopt;
  const auto& p = mat.at<cv::Vec3b>(static_cast<int>(location.y), static_cast<int>(location.x));
  return std::array<uint8_t, 3>{p[0], p[1], p[2]};
}
