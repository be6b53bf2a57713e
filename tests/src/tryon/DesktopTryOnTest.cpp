#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/graphics/ImageCV.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "support/SyntheticHand.h"
#include "tryon/VZDesktopTryOn.h"
#include "tryon/VZPictureFrame.h"

namespace {

// Five nail pictures of one opaque colour (BGR), so that drawn nails can be told from skin.
std::vector<std::string> solidDesign(cv::Vec4b colour) {
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    std::string path = kit::fs::join(kit::Sandbox::tmp(), "nail" + std::to_string(i) + ".png");
    EXPECT_TRUE(cv::imwrite(path, cv::Mat(64, 32, CV_8UC4, cv::Scalar(colour[0], colour[1], colour[2], colour[3]))));
    paths.push_back(path);
  }
  return paths;
}

double angleBetween(double a, double b) {
  double d = std::fmod(std::abs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// Every nail found lies within half a finger width of a distinct true tip, its angle within 10 degrees.
void expectNailsOnTruth(const std::vector<VZDesktopTryOn::Nail>& nails,
                        const std::vector<lqtest::SyntheticHand::Finger>& truth) {
  std::vector<bool> used(truth.size(), false);
  for (const auto& n : nails) {
    int best = -1;
    double bestD = 1e9;
    for (size_t j = 0; j < truth.size(); ++j) {
      double d = std::hypot(n.tip.x - truth[j].tip.x, n.tip.y - truth[j].tip.y);
      if (!used[j] && d < bestD) bestD = d, best = static_cast<int>(j);
    }
    ASSERT_GE(best, 0);
    used[best] = true;
    EXPECT_LE(bestD, truth[best].width / 2) << "tip (" << n.tip.x << ", " << n.tip.y << ")";
    EXPECT_LE(angleBetween(n.angle, truth[best].angle), 10.0) << "tip (" << n.tip.x << ", " << n.tip.y << ")";
  }
}

lqtest::SyntheticHand hand(uint32_t seed, bool withHand = true) {
  lqtest::SyntheticHand::Params p;
  p.seed = seed;
  p.hand = withHand;
  return lqtest::SyntheticHand::generate(p);
}

TEST(DesktopTryOn, LandscapePhotoGetsFiveNailsOnTheTruthWithTheDesignDrawn) {
  auto h = hand(6);
  VZDesktopTryOn tryOn(solidDesign({255, 0, 0, 255}));
  auto r = tryOn.tryOnPhoto(*kit::imageFromMat(h.frame.clone()));
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.nails.size(), 5u);
  expectNailsOnTruth(r.nails, h.fingers);
  ASSERT_TRUE(r.picture);
  cv::Mat out = kit::matOf(*r.picture);
  ASSERT_EQ(out.size(), h.frame.size());
  // A quarter of a nail length from the tip towards the base lies on the drawn nail: blue.
  for (const auto& n : r.nails) {
    double a = n.angle * CV_PI / 180;
    cv::Point p(cvRound(n.tip.x + 8 * std::sin(a)), cvRound(n.tip.y + 8 * std::cos(a)));
    cv::Vec4b px = out.at<cv::Vec4b>(p);
    EXPECT_GT(px[0], 200) << p;
    EXPECT_LT(px[2], 60) << p;
  }
}

TEST(DesktopTryOn, PortraitPhotoIsTurnedLikeACameraFrameAndAnswersInItsOwnPixels) {
  auto h = hand(4);
  // The portrait picture whose camera frame is the synthetic landscape frame.
  cv::Mat portrait;
  cv::rotate(h.frame, portrait, cv::ROTATE_90_CLOCKWISE);
  VZDesktopTryOn tryOn(solidDesign({255, 0, 0, 255}));
  auto r = tryOn.tryOnPhoto(*kit::imageFromMat(portrait));
  ASSERT_TRUE(r.found);
  std::vector<lqtest::SyntheticHand::Finger> truth = h.fingers;
  for (auto& f : truth) {  // landscape frame pixel (x, y) is portrait pixel (H - 1 - y, x)
    f.tip = {h.frame.rows - 1 - f.tip.y, f.tip.x};
    f.angle = f.angle - 90;
  }
  expectNailsOnTruth(r.nails, truth);
  EXPECT_EQ(kit::matOf(*r.picture).size(), portrait.size());
}

TEST(DesktopTryOn, PictureWithoutAHandIsNotFoundAndComesBackUnchanged) {
  auto h = hand(1, false);
  VZDesktopTryOn tryOn(solidDesign({255, 0, 0, 255}));
  ASSERT_TRUE(tryOn.tryOnPhoto(*kit::imageFromMat(hand(2).frame.clone())).found);  // nails drawn before
  auto r = tryOn.tryOnPhoto(*kit::imageFromMat(h.frame.clone()));
  EXPECT_FALSE(r.found);
  EXPECT_TRUE(r.nails.empty());
  ASSERT_TRUE(r.picture);
  EXPECT_EQ(cv::norm(kit::matOf(*r.picture), h.frame, cv::NORM_INF), 0);
}

TEST(DesktopTryOn, VideoFramesWarmUpAtTheParkingPointThenLock) {
  auto h = hand(6);
  VZDesktopTryOn tryOn(solidDesign({255, 0, 0, 255}));
  auto frame = kit::imageFromMat(h.frame.clone());
  VZDesktopTryOn::Result r;
  for (int i = 0; i < 20; ++i) r = tryOn.tryOnVideoFrame(*frame);
  ASSERT_TRUE(r.found);
  EXPECT_TRUE(r.locked);  // locked on the 20th frame with nails, drawn at the tips from the next
  // During the warm-up the nails are drawn at the parking point of a 720-row frame, (1000, 100).
  cv::Vec4b parked = kit::matOf(*r.picture).at<cv::Vec4b>(100, 1000);
  EXPECT_GT(parked[0], 200);
  EXPECT_LT(parked[2], 60);
  r = tryOn.tryOnVideoFrame(*frame);
  ASSERT_TRUE(r.found);
  EXPECT_LE(r.nails.size(), 5u);
  expectNailsOnTruth(r.nails, h.fingers);
}

TEST(PictureFrame, PortraitPicturesTurnCounterClockwiseWithPaddedRows) {
  cv::Mat portrait(40, 30, CV_8UC4, cv::Scalar(0, 0, 0, 255));
  portrait.at<cv::Vec4b>(0, 29) = {1, 2, 3, 255};  // top right
  auto pf = VZPictureFrame::fromPicture(*kit::imageFromMat(portrait), 16);
  ASSERT_TRUE(pf);
  EXPECT_TRUE(pf->turned());
  EXPECT_EQ(pf->frame().width, 40u);
  EXPECT_EQ(pf->frame().height, 30u);
  EXPECT_EQ(pf->frame().stride, (40u + 16u) * 4u);
  EXPECT_EQ(pf->frame().data[0], 1);  // the picture's top right is the frame's top left
  EXPECT_EQ(pf->toPicture(kit::Point{0, 0}), (kit::Point{29, 0}));
  EXPECT_DOUBLE_EQ(pf->toPictureAngle(0), -90);
  EXPECT_DOUBLE_EQ(pf->toPictureAngle(-120), 150);
}

}  // namespace
