/*
 * Checks the two ways of picking out skin pixels, a fixed Cr and Cb band and similarity to a
 * touched colour, and the cleaning that turns such pixels into a hand mask. Segmentation comes
 * first; outlines are then filtered, by point count in the automatic variant of getHandMask and by
 * area in the touch variant. The images are small synthetic BGR pictures, apart from the band
 * test, which feeds YCrCb pixels directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "vision/Processing/hand/Hand.h"
#include "vision/Processing/hand/HandMask.h"
#include "vision/Processing/hand/MaskTools.h"
#include "vision/Processing/hand/SkinModel.h"

namespace {

TEST(VisionSkinModel, CrAndCbBandsIncludeTheirBounds) {
  struct Row {
    int cr, cb;
    bool skin;
  } rows[] = {
      {134, 110, false}, {135, 110, true},  {165, 110, true}, {166, 110, false}, {150, 94, false}, {150, 95, true},
      {150, 125, true},  {150, 126, false}, {135, 95, true},  {165, 125, true},  {134, 94, false},
  };
  const SkinModel model;
  for (const auto& r : rows) {
    for (int y : {0, 109, 255}) {  // luma plays no part
      cv::Mat ycrcb(1, 1, CV_8UC3, cv::Scalar(y, r.cr, r.cb)), mask;
      // The last argument tells that the pixels are already YCrCb; with false, as further down,
      // they are converted from BGR first.
      EXPECT_TRUE(segmentSkinYCrCb(ycrcb, mask, model.ranges(), 3, 3, true));
      EXPECT_EQ(mask.at<uchar>(0, 0), r.skin ? 255 : 0) << "Cr " << r.cr << " Cb " << r.cb;
    }
  }
  // From BGR: a typical skin tone is in, a green background is out.
  cv::Mat bgr(1, 2, CV_8UC3), mask;
  bgr.at<cv::Vec3b>(0, 0) = {120, 150, 200};
  bgr.at<cv::Vec3b>(0, 1) = {60, 120, 60};
  segmentSkinYCrCb(bgr, mask, model.ranges(), 3, 3, false);
  EXPECT_EQ(mask.at<uchar>(0, 0), 255);
  EXPECT_EQ(mask.at<uchar>(0, 1), 0);
}

TEST(VisionSkinModel, TouchColourThresholdAndDistances) {
  EXPECT_FLOAT_EQ(touchColorBound(0), 0.2f);
  EXPECT_FLOAT_EQ(touchColorBound(96), 0.5f);
  EXPECT_FLOAT_EQ(touchColorBound(1000), 0.5f);
  // The bound is threshold / 320 + 0.2, held between 0.08 and 0.5. 96 gives 0.3 + 0.2 = 0.5, -38
  // gives 0.08125, just above the lower limit, and -100 would give -0.1125 and is raised to 0.08.
  EXPECT_FLOAT_EQ(touchColorBound(-38), static_cast<float>(-38 / 320.0 + 0.2));
  EXPECT_FLOAT_EQ(touchColorBound(-100), 0.08f);

  // Greys of any brightness but black are one normalised colour.
  EXPECT_EQ(isSimilarColor({10, 10, 10}, {200, 200, 200}, 0.0f), 1);
  EXPECT_EQ(isSimilarColor({0, 0, 0}, {1, 1, 1}, 0.5f), 0);
  // Black has no chroma to normalise, so it is kept at least the square root of 3 away from other
  // colours, beyond the largest bound of 0.5. Black against black still matches.
  EXPECT_GE(colorDistance(normalizedChroma({0, 0, 0}), normalizedChroma({0, 0, 9})), std::sqrt(3.0f));
  EXPECT_EQ(isSimilarColor({0, 0, 0}, {0, 0, 0}, 0.08f), 1);
  // A distance equal to the bound is similar.
  const float d = colorDistance(normalizedChroma({100, 120, 140}), normalizedChroma({100, 100, 100}));
  EXPECT_EQ(isSimilarColor({100, 120, 140}, {100, 100, 100}, d), 1);
  // nextafter gives the largest float below d, so the change from 1 to 0 shows that the comparison
  // includes the bound itself.
  EXPECT_EQ(isSimilarColor({100, 120, 140}, {100, 100, 100}, std::nextafter(d, 0.0f)), 0);
}

TEST(VisionSkinModel, TouchColourMaskHoldsZeroAndOne) {
  cv::Mat src(4, 4, CV_8UC3, cv::Scalar(60, 120, 60));
  src(cv::Rect(0, 0, 2, 2)).setTo(cv::Scalar(120, 150, 200));
  src.at<cv::Vec3b>(3, 3) = {60, 75, 100};  // the same hue, darker
  // The starting value 7 would show up in the maximum below if any pixel were left unwritten.
  cv::Mat mask(4, 4, CV_8UC1, cv::Scalar(7));
  EXPECT_TRUE(segmentByTouchColor(src, mask, {120, 150, 200}, 0));
  // Four pixels of the square plus the dark one, which is exactly half of the touched colour and
  // so has the same normalised colour.
  EXPECT_EQ(cv::countNonZero(mask), 5);
  double max = 0;
  cv::minMaxLoc(mask, nullptr, &max);
  EXPECT_EQ(max, 1);
}

TEST(VisionHandMask, KeepsFilledOutlinesOfAtLeast100Points) {
  Hand hand;
  cv::Mat src(200, 300, CV_8UC3, cv::Scalar(60, 120, 60));
  const cv::Scalar skin(120, 150, 200);
  cv::circle(src, {80, 80}, 60, skin, cv::FILLED);
  src(cv::Rect(60, 60, 20, 20)).setTo(cv::Scalar(60, 120, 60));       // a hole
  // The filter counts outline points, not area: this rectangle is far larger than the small blob,
  // yet it is dropped because a straight edge stores only its ends.
  cv::rectangle(src, cv::Rect(150, 120, 120, 70), skin, cv::FILLED);  // four stored points only
  cv::circle(src, {250, 50}, 10, skin, cv::FILLED);                   // a small round blob
  const cv::Mat mask = getHandMask(hand, src, 10000);
  // at() takes row then column. This pixel lies inside the hole and is set because the mask is
  // redrawn from outer outlines.
  EXPECT_EQ(mask.at<uchar>(70, 70), 255);  // the hole comes back filled
  EXPECT_EQ(mask.at<uchar>(30, 80), 255);
  EXPECT_EQ(mask.at<uchar>(50, 250), 0);  // its outline has fewer than 100 points
  EXPECT_EQ(mask.at<uchar>(150, 200), 0);
}

TEST(VisionHandMask, OutlineOf99PointsIsDroppedAnd100Kept) {
  // A staircase outline: each step stores its corners, so its point count is exact.
  const auto blobWithPoints = [](int steps) {
    cv::Mat src(600, 600, CV_8UC3, cv::Scalar(60, 120, 60));
    VisionPoints poly;
    for (int i = 0; i < steps; ++i)
      poly.emplace_back(20 + 10 * i, 20 + 10 * i), poly.emplace_back(30 + 10 * i, 20 + 10 * i);
    poly.emplace_back(30 + 10 * steps, 580);
    poly.emplace_back(20, 580);
    cv::fillPoly(src, std::vector<VisionPoints>{poly}, cv::Scalar(120, 150, 200));
    return src;
  };
  // These flags make sure that the loop met outlines on both sides of the limit; otherwise it
  // could pass having tested only one.
  bool sawSmall = false, sawLarge = false;
  for (int steps = 24; steps <= 30; ++steps) {
    Hand hand;
    const cv::Mat src = blobWithPoints(steps);
    cv::Mat skin(src.size(), CV_8UC1);
    // Repeats the segmentation and the opening here to learn how many points the outline has,
    // since the smoothing can change the corners that were drawn. That count then predicts whether
    // getHandMask keeps the blob.
    segmentSkinYCrCb(src, skin, SkinModel().ranges(), 3, 3, false);
    cv::morphologyEx(skin, skin, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
    VisionGroups contours;
    cv::findContours(skin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    // Guards the use of contours[0] and rules out a second blob that could fill the mask.
    ASSERT_EQ(contours.size(), 1u);
    const cv::Mat mask = getHandMask(hand, src, 10000);
    EXPECT_EQ(cv::countNonZero(mask) > 0, contours[0].size() >= 100) << contours[0].size();
    (contours[0].size() >= 100 ? sawLarge : sawSmall) = true;
  }
  EXPECT_TRUE(sawSmall && sawLarge);
}

TEST(VisionHandMask, TouchVariantFiltersBlobsByArea) {
  const auto areaKept = [](int side) {
    cv::Mat mask(300, 300, CV_8UC1, cv::Scalar(0));
    mask(cv::Rect(10, 10, side, side)).setTo(1);
    EXPECT_TRUE(MaskTools::filterBlobsByArea(mask, 10000, 1048576));
    return cv::countNonZero(mask) > 0;
  };
  // contourArea of a filled w × w square is (w − 1)²: 101 × 101 → 10000.
  EXPECT_TRUE(areaKept(101));
  // 99 squared is 9801, just under the minimum.
  EXPECT_FALSE(areaKept(100));
  cv::Mat big(1100, 1100, CV_8UC1, cv::Scalar(255));
  // The outline area is 1099 squared, 1207801, above the maximum, so the blob is erased. The
  // result is still true: it does not say that something survived, whereas a mask with no blobs or
  // no pixels gives false.
  EXPECT_TRUE(MaskTools::filterBlobsByArea(big, 10000, 1048576));
  EXPECT_EQ(cv::countNonZero(big), 0);
  cv::Mat none(10, 10, CV_8UC1, cv::Scalar(0));
  EXPECT_FALSE(MaskTools::filterBlobsByArea(none, 1, 0));
  cv::Mat empty;
  EXPECT_FALSE(MaskTools::filterBlobsByArea(empty, 1, 0));

  Hand hand;
  cv::Mat src(300, 300, CV_8UC3, cv::Scalar(60, 120, 60));
  cv::circle(src, {100, 100}, 80, cv::Scalar(120, 150, 200), cv::FILLED);
  cv::circle(src, {240, 240}, 50, cv::Scalar(120, 150, 200), cv::FILLED);  // area below 10000
  // The colour argument selects the touch variant. Its mask holds 255 for kept pixels, unlike the
  // 0 and 1 that segmentByTouchColor writes.
  const cv::Mat mask = getHandMask(hand, src, cv::Vec3b(120, 150, 200), 10000, 0);
  EXPECT_EQ(mask.at<uchar>(100, 100), 255);
  EXPECT_EQ(mask.at<uchar>(240, 240), 0);
}

}  // namespace
