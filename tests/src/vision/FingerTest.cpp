/*
 * Tests how a nail texture gets onto a photo: the tip and bottom of a finger give an angle, and
 * the texture is scaled, turned by it and copied in around an anchor. A finger keeps its tip in
 * points[0] and its bottom in points[8]; applyNailTexture reads them and leaves the angle in the
 * finger. The last test shows Hand filling these points from pairs.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "vision/Processing/hand/Finger.h"
#include "vision/Processing/hand/Hand.h"

namespace {

TEST(VisionFinger, NailAngleIsTheTipToBottomDirection) {
  struct Row {
    cv::Point2f bottom;
    // Degrees from straight down, positive to the right, as atan2(dx, dy). Bottom (11, 20) seen
    // from tip (10, 10) has dx 1 and dy 10, about 5.71. Coinciding points give 0.
    float angle;
  } rows[] = {
      {{10, 20}, 0},  {{10, 0}, 180}, {{20, 10}, 90}, {{0, 10}, -90},         {{20, 20}, 45},
      {{0, 20}, -45}, {{0, 0}, -135}, {{20, 0}, 135}, {{11, 20}, 5.7105931f}, {{10, 10}, 0},
  };
  Finger finger;
  for (const auto& r : rows) {
    EXPECT_NEAR(finger.computeAngle({10, 10}, r.bottom), r.angle, 1e-4) << r.bottom;
    EXPECT_NEAR(finger.angle, r.angle, 1e-4);
  }
}

TEST(VisionFinger, TextureIsScaledToAWidthOf100) {
  Finger finger;
  cv::Mat out;
  EXPECT_TRUE(finger.resizeTexture(cv::Mat(50, 200, CV_8UC4, cv::Scalar::all(9)), out, 100));
  // Mat takes rows first, so the source is 200 wide and 50 high; halving the width halves the
  // height too.
  EXPECT_EQ(out.size(), cv::Size(100, 25));
  EXPECT_TRUE(finger.resizeTexture(cv::Mat(200, 50, CV_8UC4, cv::Scalar::all(9)), out, 100));
  EXPECT_EQ(out.size(), cv::Size(100, 400));
  EXPECT_FALSE(finger.resizeTexture(cv::Mat(), out, 100));
}

TEST(VisionFinger, BlendCopiesOnlyNearlyOpaquePixels) {
  Finger finger;
  cv::Mat photo(10, 10, CV_8UC4, cv::Scalar(1, 2, 3, 4));
  cv::Mat texture(2, 2, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  texture.at<cv::Vec4b>(0, 0) = {10, 20, 30, 251};
  texture.at<cv::Vec4b>(0, 1) = {10, 20, 30, 250};
  EXPECT_TRUE(finger.blendTexture(photo, texture, {5, 5}, {0, 0}));
  // The pixel is copied whole, alpha included, with no mixing; alpha 250 is already too low.
  EXPECT_EQ(photo.at<cv::Vec4b>(5, 5), cv::Vec4b(10, 20, 30, 251));
  EXPECT_EQ(photo.at<cv::Vec4b>(5, 6), cv::Vec4b(1, 2, 3, 4));
  EXPECT_EQ(photo.at<cv::Vec4b>(6, 5), cv::Vec4b(1, 2, 3, 4));
  // An anchor on the photo's edge paints nothing.
  cv::Mat untouched(10, 10, CV_8UC4, cv::Scalar(1, 2, 3, 4));
  // The result is true although no pixel changes, so it does not tell whether anything was
  // painted.
  EXPECT_TRUE(finger.blendTexture(untouched, texture, {0, 5}, {0, 0}));
  EXPECT_TRUE(finger.blendTexture(untouched, texture, {5, 10}, {0, 0}));
  EXPECT_EQ(cv::norm(untouched, cv::Mat(10, 10, CV_8UC4, cv::Scalar(1, 2, 3, 4)), cv::NORM_INF), 0);
}

TEST(VisionFinger, NailTextureIsTurnedAndCentredOnTheTip) {
  const cv::Mat texture(40, 20, CV_8UC4, cv::Scalar(0, 0, 255, 255));  // 20 wide, 40 high
  // Mode 1 anchors the texture on points[0] and mode 0 on points[8]. Mode 2 paints nothing, yet
  // returns true and sets the angle.
  for (int mode : {1, 0, 2}) {
    Finger finger;
    finger.points[0] = {100, 100};
    finger.points[8] = {100, 130};  // straight below: angle 0
    cv::Mat photo(400, 400, CV_8UC4, cv::Scalar(0, 0, 0, 255));
    EXPECT_TRUE(finger.applyNailTexture(photo, texture, mode));
    EXPECT_FLOAT_EQ(finger.angle, 0);
    std::vector<cv::Mat> planes;
    cv::split(photo, planes);
    // Plane 2 is red in BGRA. The photo starts without red and the texture is pure red, so this
    // box is the painted area.
    const cv::Rect painted = cv::boundingRect(planes[2]);
    if (mode == 2) {
      EXPECT_TRUE(painted.empty());
      continue;
    }
    // Scaled to 100 × 200 and centred on the anchor.
    const cv::Point anchor = mode == 1 ? cv::Point(100, 100) : cv::Point(100, 130);
    EXPECT_NEAR(painted.x + painted.width / 2.0, anchor.x, 2) << mode;
    EXPECT_NEAR(painted.y + painted.height / 2.0, anchor.y, 2) << mode;
    EXPECT_NEAR(painted.width, 100, 3);
  }
  Finger turned;
  turned.points[0] = {100, 100};
  turned.points[8] = {130, 100};  // to the right: 90°
  cv::Mat photo(300, 300, CV_8UC4, cv::Scalar(0, 0, 0, 255));
  turned.applyNailTexture(photo, texture, 1);
  std::vector<cv::Mat> planes;
  cv::split(photo, planes);
  const cv::Rect painted = cv::boundingRect(planes[2]);
  EXPECT_GT(painted.width, painted.height);  // 100 × 200 turned a quarter is 200 × 100
  EXPECT_FLOAT_EQ(turned.angle, 90);
  Finger none;
  cv::Mat empty;
  EXPECT_FALSE(none.applyNailTexture(empty, texture, 1));
  EXPECT_FALSE(none.applyNailTexture(photo, empty, 1));
}

TEST(VisionFinger, PlacingFingersFillsTheTableInOrder) {
  Hand hand;
  // The table holds plain pointers to objects owned by fingerRecords, with the ends swapped: slot
  // 4 is record 0 and slot 0 is record 4.
  ASSERT_EQ(hand.fingers[4], hand.fingerRecords[0].get());
  ASSERT_EQ(hand.fingers[0], hand.fingerRecords[4].get());
  int count = -1;
  EXPECT_TRUE(hand.placeFingers({{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}, {{9, 9}, {8, 8}}}, count));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(hand.fingerCount, 3);
  EXPECT_EQ(hand.fingers[1]->points[0], cv::Point(5, 6));
  EXPECT_EQ(hand.fingers[1]->points[8], cv::Point(7, 8));
  // Slots beyond the three pairs given keep their zero points.
  EXPECT_EQ(hand.fingers[3]->points[0], cv::Point(0, 0));
  VisionGroups seven(7, VisionPoints{{1, 1}, {2, 2}});
  hand.placeFingers(seven, count);
  // Two pairs more than the table has slots: the count tells how many were placed, not how many
  // were offered.
  EXPECT_EQ(count, 5);
}

}  // namespace
