#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "kit/graphics/ImageCV.h"
#include "vision/LQInterface.h"

namespace {

const cv::Scalar kBackground(60, 120, 60, 255);  // BGRA, outside the skin band
const cv::Scalar kSkin(120, 150, 200, 255);      // inside it

BGRAVideoFrame frameOf(const cv::Mat& bgra) {
  return {static_cast<uint64_t>(bgra.cols), static_cast<uint64_t>(bgra.rows), bgra.step[0], bgra.data};
}

TEST(VisionFacade, AFrameWithoutSkinReportsNoHand) {
  const cv::Mat frame(720, 1280, CV_8UC4, kBackground);
  auto li = kit::make<LQInterface>();
  EXPECT_FALSE(li->DetectHandOnly_BitMap(frameOf(frame)));
  EXPECT_EQ(li->getHandOrientation(), 7);
  EXPECT_EQ(li->getHandCondition(), -1);
  EXPECT_EQ(li->ImageHeight(), 720);
  EXPECT_EQ(li->getNailsPosition_test(), nullptr);
  ASSERT_NE(li->getHandMask(), nullptr);
  EXPECT_EQ(li->getHandMask()->pixelWidth(), 426);
  EXPECT_EQ(li->getHandMask()->pixelHeight(), 240);
  EXPECT_EQ(li->getHandContour(), nullptr);
  EXPECT_EQ(li->getROI(), nullptr);
  EXPECT_EQ(li->getTouchPointColor(), nullptr);
  EXPECT_EQ(li->testImg(), nullptr);
}

TEST(VisionFacade, ASkinBlobWithoutFingersReportsNoHand) {
  cv::Mat frame(1080, 1920, CV_8UC4, kBackground);
  cv::ellipse(frame, cv::Point(1700, 540), cv::Size(500, 260), 0, 0, 360, kSkin, cv::FILLED);
  auto li = kit::make<LQInterface>();
  // Its far end may pass for one fingertip, but there is no hand and no set of nails.
  const bool found = li->DetectHandOnly_BitMap(frameOf(frame));
  EXPECT_FALSE(li->isHandDetected());
  EXPECT_FALSE(li->isFingerDetected());
  if (found) {
    EXPECT_LE(li->getNailsPosition_test()->size(), 1u);
  }
  EXPECT_EQ(li->getHandOrientation(), 1);  // it does enter from the right
  ASSERT_NE(li->getHandContour(), nullptr);
  EXPECT_LT(li->getPalmCentor().x, 640);
}

TEST(VisionFacade, UnusableFramesAreRefused) {
  std::vector<uint8_t> pixels(64 * 4, 0);
  auto li = kit::make<LQInterface>();
  const BGRAVideoFrame frames[] = {
      {2, 2, 8, pixels.data()},   // below 3 pixels
      {8, 8, 16, pixels.data()},  // stride shorter than a row
      {8, 8, 32, nullptr},        // no pixels
      // Past the picture limit (its pixels are never read: the buffer is far smaller).
      {12000, 11100, 48000, pixels.data()},
  };
  for (const auto& f : frames) {
    EXPECT_FALSE(li->DetectHandOnly_BitMap(f));
    EXPECT_EQ(li->getHandCondition(), -1);
  }
  EXPECT_FALSE(li->DetectHandOnly_BitMap(frames[0], kit::Color::rgb(1, 0.5, 0)));
  EXPECT_TRUE(li->isManualRecognition());
}

TEST(VisionFacade, TouchColourModeFindsTheTouchedColourOnly) {
  // A hand-sized blob whose colour is outside the automatic band, touched by the user.
  cv::Mat frame(720, 1280, CV_8UC4, kBackground);
  cv::ellipse(frame, cv::Point(1100, 360), cv::Size(350, 200), 0, 0, 360, cv::Scalar(200, 40, 40, 255), cv::FILLED);
  auto automatic = kit::make<LQInterface>();
  automatic->DetectHandOnly_BitMap(frameOf(frame));
  EXPECT_EQ(automatic->getHandOrientation(), 7);  // no contour
  auto touched = kit::make<LQInterface>();
  touched->setThreshold(0);
  touched->DetectHandOnly_BitMap(frameOf(frame), kit::Color::rgb(40 / 255.0, 40 / 255.0, 200 / 255.0));
  EXPECT_EQ(touched->getHandOrientation(), 1);
  EXPECT_TRUE(touched->isManualRecognition());
  // No colour picked yet: nothing matches.
  auto none = kit::make<LQInterface>();
  none->DetectHandOnly_BitMap(frameOf(frame), std::nullopt);
  EXPECT_EQ(none->getHandOrientation(), 7);
}

TEST(VisionFacade, ColourAtALocationRefusesPointsOutside) {
  cv::Mat mat(3, 4, CV_8UC3, cv::Scalar(1, 2, 3));
  mat.at<cv::Vec3b>(2, 3) = {7, 8, 9};
  auto li = kit::make<LQInterface>();
  EXPECT_EQ(li->color(mat, {3.9, 2.5}), (std::array<uint8_t, 3>{7, 8, 9}));
  EXPECT_EQ(li->color(mat, {0, 0}), (std::array<uint8_t, 3>{1, 2, 3}));
  for (kit::Point p : {kit::Point{4, 0}, {0, 3}, {-0.5, 0}, {0, -1}}) EXPECT_EQ(li->color(mat, p), std::nullopt);
  EXPECT_EQ(li->color(cv::Mat(), {0, 0}), std::nullopt);
}

TEST(VisionFacade, PhotoEntriesWithoutAHand) {
  cv::Mat bgra(400, 300, CV_8UC4, kBackground);
  const auto photo = kit::imageFromMat(bgra);
  auto li = kit::make<LQInterface>();
  EXPECT_FALSE(li->DetectHandOnly_uiimage(photo));
  EXPECT_FALSE(li->DetectHandOnly_uiimage(nullptr));
  EXPECT_EQ(li->getHandCondition(), 0);  // the photo entry sets no codes
  const auto texture = kit::imageFromMat(cv::Mat(20, 10, CV_8UC4, cv::Scalar(0, 0, 255, 255)));
  EXPECT_EQ(li->DetectHand(photo, texture), photo);
  EXPECT_EQ(li->DetectHand(nullptr, texture), nullptr);
  EXPECT_EQ(li->anglesSourceData(), nullptr);
}

}  // namespace
