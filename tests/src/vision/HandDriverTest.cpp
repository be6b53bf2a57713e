#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "support/SyntheticHand.h"
#include "vision/Processing/hand/Hand.h"
#include "vision/Processing/hand/NailSearch.h"

namespace {

using lqtest::SyntheticHand;

cv::Mat detectionImage(const SyntheticHand& hand, int channels) {
  cv::Mat small;
  cv::resize(hand.frame, small, cv::Size(hand.frame.cols / 3, hand.frame.rows / 3), 0, 0, cv::INTER_LINEAR);
  if (channels == 3) cv::cvtColor(small, small, cv::COLOR_BGRA2BGR);
  return small;
}

TEST(VisionHandDriver, UnknownModesAndEmptyImagesChangeNothing) {
  const cv::Mat image(60, 80, CV_8UC3, cv::Scalar(60, 120, 60));
  int count = 42;
  Hand a;
  EXPECT_FALSE(a.detectHand(image, count, 3));
  EXPECT_FALSE(a.detectHand(image, count, 2));  // mode 2 needs the form with a colour
  EXPECT_EQ(a.getOrientation(), 7);
  EXPECT_EQ(a.getCondition(), -1);
  Hand b;
  EXPECT_FALSE(b.detectHand(cv::Mat(), cv::Vec3b(1, 2, 3), count, 1, 0));
  EXPECT_FALSE(b.maskFound);
  EXPECT_EQ(count, 42);
}

TEST(VisionHandDriver, ABlackImageStopsAtTheContourStage) {
  Hand hand;
  int count = 0;
  EXPECT_FALSE(hand.detectHand(cv::Mat(60, 80, CV_8UC3, cv::Scalar::all(0)), count, 1));
  EXPECT_TRUE(hand.maskFound);
  EXPECT_FALSE(hand.contourFound);
  EXPECT_EQ(hand.getOrientation(), 7);
  EXPECT_EQ(hand.getCondition(), -1);
}

TEST(VisionHandDriver, HandOnlyModeFillsPairsAndFlagsInStep) {
  SyntheticHand::Params p;
  p.seed = 7;
  const auto synthetic = SyntheticHand::generate(p);
  Hand hand;
  int count = 42;
  EXPECT_TRUE(hand.detectHand(detectionImage(synthetic, 3), count, 1));
  EXPECT_EQ(count, 42);
  EXPECT_EQ(hand.fingerCount, 0);
  EXPECT_EQ(hand.fingerPairs.size(), hand.fingerFlags.size());
  EXPECT_GE(hand.fingerPairs.size(), 5u);
  EXPECT_TRUE(hand.palmFound && hand.contourFound && hand.hullFound && hand.maskFound);
  EXPECT_EQ(hand.getOrientation(), 1);
  EXPECT_NE(hand.getCondition(), -1);
  EXPECT_NEAR(hand.palmCenter.x, synthetic.palmCenter.x / 3, synthetic.palmWidth / 6);
  EXPECT_NEAR(hand.palmCenter.y, synthetic.palmCenter.y / 3, synthetic.palmWidth / 6);
  EXPECT_FALSE(hand.tipIndices.empty());
}

TEST(VisionHandDriver, NailModePairsTipsAndBottomsOnTheContour) {
  SyntheticHand::Params p;
  p.seed = 2;
  const auto synthetic = SyntheticHand::generate(p);
  Hand hand;
  int count = -1;
  const bool placed = hand.detectHand(detectionImage(synthetic, 4), count, 0);
  EXPECT_EQ(placed, count > 0);
  EXPECT_TRUE(hand.maskFound);  // the mask is stored before the contour stage
  EXPECT_TRUE(hand.contourFound);
  EXPECT_TRUE(hand.massCenterFound);
  EXPECT_EQ(count, hand.fingerCount);
  for (int i = 0; i < count; ++i) {
    const cv::Point tip = hand.fingers[i]->points[0];
    EXPECT_GT(tip.x, 5);
    EXPECT_GT(tip.y, 5);
    EXPECT_LT(cv::norm(tip - hand.fingers[i]->points[8]), 50);
  }
  // Without a hand nothing is placed and the mode says so.
  Hand none;
  p.hand = false;
  EXPECT_FALSE(none.detectHand(detectionImage(SyntheticHand::generate(p), 4), count, 0));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(none.fingers[0]->points[0], cv::Point(0, 0));
}

// A skin-coloured blob that the contour search lists before the hand must not be taken for the
// hand: the stages analyse the outline of largest area.
TEST(VisionHandDriver, TheHandIsTheLargestOutlineNotTheFirst) {
  SyntheticHand::Params p;
  p.seed = 7;
  const auto synthetic = SyntheticHand::generate(p);
  cv::Mat image = detectionImage(synthetic, 3);
  cv::Mat handMask;
  cv::resize(synthetic.mask, handMask, image.size(), 0, 0, cv::INTER_NEAREST);
  // The search lists the contours it meets last first: the blob goes in the last place, row by
  // row from the top, where it fits clear of the hand.
  const int r = 36;
  cv::Mat clearance;
  cv::dilate(handMask, clearance, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(4 * r, 4 * r)));
  cv::Point blob(-1, -1);
  for (int y = image.rows - r - 8; y > r + 8 && blob.x < 0; y -= 4)
    for (int x = image.cols - r - 8; x > r + 8 && blob.x < 0; x -= 4)
      if (clearance.at<uchar>(y, x) == 0) blob = {x, y};
  ASSERT_GE(blob.x, 0);
  // A wavy outline: its slanted runs give the contour the 100 stored points that the mask stage
  // asks of a blob.
  VisionPoints outline;
  for (int i = 0; i < 72; ++i) {
    const double t = 2 * CV_PI * i / 72, radius = r * (0.8 + 0.2 * std::sin(5 * t));
    outline.emplace_back(blob.x + cvRound(radius * std::cos(t)), blob.y + cvRound(radius * std::sin(t)));
  }
  const cv::Vec3b skin = synthetic.skinBgr;
  cv::fillPoly(image, std::vector<VisionPoints>{outline}, cv::Scalar(skin[0], skin[1], skin[2]));

  Hand hand;
  int count = 0;
  EXPECT_TRUE(hand.detectHand(image, count, 1));
  ASSERT_GE(hand.contours.size(), 2u);  // the blob survived the mask stage
  VisionGroups listed;
  cv::findContours(hand.mask, listed, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  ASSERT_GT(cv::pointPolygonTest(listed.front(), cv::Point2f(blob), false), 0);  // the search lists it first
  const cv::Point2f palm(synthetic.palmCenter.x / 3, synthetic.palmCenter.y / 3);
  EXPECT_GT(cv::pointPolygonTest(hand.contours.front(), palm, false), 0);
  EXPECT_LT(cv::pointPolygonTest(hand.contours.front(), cv::Point2f(blob), false), 0);
  EXPECT_TRUE(hand.handBox.contains(cv::Point(palm)));
  EXPECT_EQ(hand.getOrientation(), SyntheticHand::kEntersFromRight);  // the blob alone touches no border
  EXPECT_GE(hand.fingerPairs.size(), 5u);
}

TEST(VisionNailSearch, CandidatesNearTheTopOrLeftEdgeAreDropped) {
  Hand hand;
  VisionPoints out;
  keepPointsBeyond(hand, {{0, 5}, {5, 0}, {0, 0}, {-3, -1}}, out, 0, 0);
  EXPECT_EQ(out, (VisionPoints{{0, 5}, {5, 0}}));
  VisionPoints none;
  EXPECT_FALSE(findNailCandidates(hand, cv::Mat(), cv::Mat(), none, 0));  // no contour
  EXPECT_FALSE(findNailCandidates(hand, cv::Mat(), cv::Mat(), none, 2));
  // A hand contour with tips near the edges: (5, y) and (x, 5) go, (6, 6) would stay.
  hand.contours = {{{5, 100}, {100, 5}, {200, 200}}};
  hand.contourFound = true;
  EXPECT_TRUE(findNailCandidates(hand, cv::Mat(), cv::Mat(), none, 0));
  for (const auto& p : none) EXPECT_TRUE(p.x > 5 && p.y > 5) << p;
}

TEST(VisionNailSearch, ErosionSearchNeedsAContourOf100To1000Points) {
  Hand hand;
  VisionPoints candidates;
  cv::Mat mask(800, 900, CV_8UC1, cv::Scalar(0));
  VisionPoints star;  // after a 15 × 15 erosion still far beyond 1000 stored points
  for (int i = 0; i < 60; ++i) {
    const double a = 2 * CV_PI * i / 60, r = i % 2 ? 260 : 340;
    star.emplace_back(450 + static_cast<int>(r * std::cos(a)), 400 + static_cast<int>(r * std::sin(a)));
  }
  cv::fillPoly(mask, std::vector<VisionPoints>{star}, cv::Scalar(255));
  EXPECT_FALSE(findNailsByErosion(hand, mask, candidates));
  EXPECT_TRUE(candidates.empty());
  EXPECT_FALSE(findNailsByErosion(hand, cv::Mat(100, 100, CV_8UC1, cv::Scalar(0)), candidates));
  cv::Mat blob(300, 300, CV_8UC1, cv::Scalar(0));
  cv::ellipse(blob, cv::Point(150, 150), cv::Size(100, 40), 0, 0, 360, cv::Scalar(255), cv::FILLED);
  EXPECT_TRUE(findNailsByErosion(hand, blob, candidates));
}

}  // namespace
