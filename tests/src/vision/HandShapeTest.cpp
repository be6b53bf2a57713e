/*
 * Checks how a hand is classified from a mask: a code for the image borders its outline touches, a
 * code for the shape lying beyond the palm centre, the palm centre itself, and the hint texts
 * those codes lead to. The geometry tests draw synthetic contours or masks and hand them over with
 * a Hand, which also receives results such as handBox and conditionBox. The orientation code is an
 * input of the condition step, where it decides which side of the palm is examined. The last test
 * uses a HandModel alone and calls init() before asking it anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "vision/HandModel.h"
#include "vision/Processing/hand/Hand.h"
#include "vision/Processing/hand/HandShape.h"

namespace {

// The corners are inclusive pixel positions, hence the - 1. {60, 30, 40, 20} becomes x 60 to 99
// and y 30 to 49, so it reaches the last column of a 100 pixel wide mask and its bounding box is
// the given rectangle again.
VisionPoints boxContour(const cv::Rect& r) {
  return {{r.x, r.y}, {r.x + r.width - 1, r.y}, {r.x + r.width - 1, r.y + r.height - 1}, {r.x, r.y + r.height - 1}};
}

// The last two rows show that reaching a border only in its corner is not enough. {0, 40, 5, 40}
// covers y 40 to 79 and so includes the bottom row, yet it counts as left only; {95, 0, 5, 5}
// includes the top row, yet it counts as right only.
TEST(VisionHandShape, OrientationFromTheTouchedBorderStrips) {
  const int w = 100, h = 80;
  struct Row {
    cv::Rect box;
    int code;
    const char* what;
  } rows[] = {
      {{0, 0, 100, 80}, 8, "whole image"},
      {{30, 30, 20, 20}, 0, "middle"},
      {{60, 30, 40, 20}, 1, "right only"},
      {{0, 30, 40, 20}, 4, "left only"},
      {{30, 50, 20, 30}, 12, "bottom only"},
      {{30, 0, 20, 30}, 11, "top only"},
      {{60, 50, 40, 30}, 2, "right and bottom"},
      {{60, 0, 40, 30}, 3, "right and top"},
      {{0, 50, 40, 30}, 5, "left and bottom"},
      {{0, 0, 40, 30}, 6, "left and top"},
      {{60, 0, 40, 80}, 9, "right, bottom, top"},
      {{0, 0, 40, 80}, 10, "left, bottom, top"},
      {{0, 30, 100, 20}, 7, "left and right"},
      {{30, 0, 20, 80}, 7, "bottom and top"},
      {{0, 30, 100, 50}, 7, "left, right, bottom"},
      {{0, 0, 100, 50}, 7, "left, right, top"},
      {{0, 40, 5, 40}, 4, "left columns down to the bottom edge"},
      {{95, 0, 5, 5}, 1, "top right corner"},
  };
  // The mask stays black for all rows, so the differing codes can only come from the contours.
  const cv::Mat mask(h, w, CV_8UC1, cv::Scalar(0));
  for (const auto& r : rows) {
    Hand hand;
    hand.contours = {boxContour(r.box)};
    EXPECT_EQ(computeHandOrientation(hand, mask, hand.contours), r.code) << r.what;
    EXPECT_EQ(hand.handBox, r.box) << r.what;
  }
  // No contour at all gives -1, which differs from 0, the code for a contour that touches no
  // border.
  Hand none;
  EXPECT_EQ(computeHandOrientation(none, mask, {}), -1);
}

TEST(VisionHandShape, ConditionFromTheShapeBeyondThePalm) {
  // A blob left of the palm centre (the arm enters at the right) whose box has the given size.
  const auto conditionFor = [](cv::Size blob, int orientation) {
    cv::Mat mask(300, 400, CV_8UC1, cv::Scalar(0));
    // cv::ellipse takes half axes and draws about 2a + 1 pixels across, so {120, 80} measures
    // about 121 by 81, ratio 1.49, and stays 0, while {122, 80} measures about 123 by 81, ratio
    // 1.52, and becomes 3.
    cv::ellipse(mask, cv::Point(100, 150), cv::Size(blob.width / 2, blob.height / 2), 0, 0, 360, cv::Scalar(255),
                cv::FILLED);
    Hand hand;
    const int code = computeHandCondition(hand, mask, {300, 150}, orientation);
    return std::make_pair(code, hand.conditionBox.size());
  };
  struct Row {
    cv::Size blob;
    int code;
  } rows[] = {{{80, 120}, 2}, {{120, 80}, 0}, {{122, 80}, 3}, {{100, 100}, 0}};
  for (const auto& r : rows) {
    const auto [code, box] = conditionFor(r.blob, 2);
    const float ratio = static_cast<float>(box.width) / static_cast<float>(box.height);
    // The expected code is derived again from the measured box, which shows that the table still
    // fits the pixels really drawn. Both limits are strict: a ratio of exactly 0.8 or 1.5 gives 0.
    const int expected = ratio < 0.8f ? 2 : ratio > 1.5f ? 3 : 0;
    EXPECT_EQ(expected, r.code) << r.blob << " box " << box;
    EXPECT_EQ(code, r.code) << r.blob;
  }
  const cv::Mat mask(300, 400, CV_8UC1, cv::Scalar(0));
  Hand hand;
  // On a black mask, orientations 8 and 0 still give 1 and 4, so these two answers need no
  // contour. The others listed give -1.
  for (auto [orientation, code] : {std::pair{8, 1}, {0, 4}, {7, -1}, {9, -1}, {10, -1}, {11, -1}, {12, -1}}) {
    EXPECT_EQ(computeHandCondition(hand, mask, {200, 150}, orientation), code) << orientation;
  }
  EXPECT_EQ(computeHandCondition(hand, mask, {0, 150}, 1), -1);    // nothing left of the palm
  EXPECT_EQ(computeHandCondition(hand, mask, {200, 150}, 2), -1);  // no contour beyond it
  // Arm from the left: the region right of the palm centre.
  cv::Mat right(300, 400, CV_8UC1, cv::Scalar(0));
  // The blob spans x 290 to 350, right of the palm at x 200, and is about twice as high as wide.
  // Orientation 5 looks on that side and gives 2; orientation 2 looks left, where nothing is
  // drawn, and gives -1.
  cv::ellipse(right, cv::Point(320, 150), cv::Size(30, 60), 0, 0, 360, cv::Scalar(255), cv::FILLED);
  EXPECT_EQ(computeHandCondition(hand, right, {200, 150}, 5), 2);
  EXPECT_EQ(computeHandCondition(hand, right, {200, 150}, 2), -1);
}

TEST(VisionHandShape, ContoursOfMoreThan1000PointsAreIgnored) {
  cv::Mat mask(600, 800, CV_8UC1, cv::Scalar(0));
  VisionPoints star;  // a jagged outline of far more than 1000 stored points
  for (int i = 0; i < 1400; ++i) {
    // The radius alternates between 240 and 270, so neighbouring points do not line up and
    // CHAIN_APPROX_SIMPLE cannot merge them into long straight runs.
    const double a = 2 * CV_PI * i / 1400, r = i % 2 ? 240 : 270;
    star.emplace_back(300 + static_cast<int>(r * std::cos(a)), 300 + static_cast<int>(r * std::sin(a)));
  }
  cv::fillPoly(mask, std::vector<VisionPoints>{star}, cv::Scalar(255));
  VisionGroups contours;
  cv::findContours(mask(cv::Rect(0, 0, 700, 600)).clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  // Confirms the precondition on the 700 columns left of the palm used below. Without it, the -1
  // would not show that the point limit was the cause.
  ASSERT_GT(contours[0].size(), 1000u);
  Hand hand;
  EXPECT_EQ(computeHandCondition(hand, mask, {700, 300}, 1), -1);
}

TEST(VisionHandShape, PalmCentreIsTheMeanOfTheDeepestPixels) {
  Hand hand;
  cv::Mat mask(100, 200, CV_8UC1, cv::Scalar(0));
  cv::circle(mask, {120, 50}, 30, cv::Scalar(255), cv::FILLED);
  // The arm is only 10 pixels high, so its pixels are at most about 5 from the background, against
  // about 30 in the circle. It therefore must not pull the centre to the left.
  cv::rectangle(mask, cv::Rect(10, 45, 110, 10), cv::Scalar(255), cv::FILLED);  // a thin arm
  const auto [centre, radius] = getPalmCenter(hand, mask);
  EXPECT_NEAR(centre.x, 120, 1);
  EXPECT_NEAR(centre.y, 50, 1);
  EXPECT_NEAR(radius, 30, 1.5);
  cv::Mat dot(20, 20, CV_8UC1, cv::Scalar(0));
  // at() takes row then column, so this pixel is cv::Point(11, 7).
  dot.at<uchar>(7, 11) = 255;
  EXPECT_EQ(getPalmCenter(hand, dot).first, cv::Point(11, 7));
}

TEST(VisionHandModel, HintTextsForTheCodes) {
  auto model = kit::make<HandModel>();
  model->init();
  EXPECT_EQ(model->orientation(), -2);
  EXPECT_EQ(model->condition(), -2);
  EXPECT_EQ(model->checkOrientationWith(-1), "");
  EXPECT_EQ(model->checkOrientationWith(13), "状况不明!");
  EXPECT_EQ(model->checkOrientationWith(-2), "状况不明!");
  // The texts name sides as if the mask were turned a quarter clockwise: code 1, the right border,
  // reads as the bottom, and code 12, the bottom border, reads as the left.
  EXPECT_EQ(model->checkOrientationWith(1), "从底部进入，可能是目标，但无法判断是左手还是右手！");
  EXPECT_EQ(model->checkOrientationWith(12), "从左侧进入，可能是目标，可能是左手！");
  const std::string background = "背景干扰，请在纯净背景下拍摄", light = "光线影响，请在自然光或白灯光下拍摄";
  EXPECT_EQ(model->checkConditionWith(0), "可能是手掌");
  EXPECT_EQ(model->checkConditionWith(1), background);
  EXPECT_EQ(model->checkConditionWith(3), background);
  EXPECT_EQ(model->checkConditionWith(-1), background);
  EXPECT_EQ(model->checkConditionWith(2), light);
  EXPECT_EQ(model->checkConditionWith(4), light);

  // The hint shown: an open hand's shape is taken for a palm only when no nail was found on it, and
  // the background blamed only when no usable hand was; the light's hint helps with nails found too.
  const struct {
    int64_t code;
    bool nailsFound;
    std::string hint;
  } hints[] = {
      {0, false, "可能是手掌"}, {0, true, ""},           {2, true, light}, {4, false, light}, {1, false, background},
      {3, false, background},   {-1, false, background}, {1, true, ""},    {3, true, ""},     {-1, true, ""},
  };
  for (const auto& h : hints)
    EXPECT_EQ(model->hintForCondition(h.code, h.nailsFound), h.hint) << h.code << " nails " << h.nailsFound;
}

}  // namespace
