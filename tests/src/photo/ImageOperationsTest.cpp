/*
 * Checks rotation and resizing pixel by pixel. A tiny picture with marks in two opposite corners
 * goes through both operations, so a wrong direction or swapped sides shows as a colour in the
 * wrong place. One-colour squares cover the cases where pixels are blended.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"
#include "photo/UIImage+IF.h"

namespace {

// A 4 × 2 picture, red in its top-left pixel, blue in its bottom-right one, grey elsewhere.
cv::Mat marked() {
  // OpenCV takes rows before columns here, so (2, 4) is 2 high and 4 wide, whereas cv::Size takes
  // the width first. The channels run blue, green, red, alpha.
  cv::Mat m(2, 4, CV_8UC4, cv::Scalar(128, 128, 128, 255));
  m.at<cv::Vec4b>(0, 0) = cv::Vec4b(0, 0, 255, 255);
  m.at<cv::Vec4b>(1, 3) = cv::Vec4b(255, 0, 0, 255);
  return m;
}

const cv::Vec4b kRed(0, 0, 255, 255), kBlue(255, 0, 0, 255);

}  // namespace

TEST(ImageOperations, RotationTurnsClockwiseOnTheBoundsCanvas) {
  auto image = kit::imageFromMat(marked());
  auto turned = imageRotatedByDegrees(*image, 90);
  ASSERT_TRUE(turned);
  const cv::Mat& m = kit::matOf(*turned);
  ASSERT_EQ(m.size(), cv::Size(2, 4)) << "width and height swap";
  // With a height of 2, a clockwise quarter turn moves (row, column) to (column, 1 − row): red
  // goes from (0, 0) to (0, 1), blue from (1, 3) to (3, 0).
  EXPECT_EQ(m.at<cv::Vec4b>(0, 1), kRed) << "the top-left corner goes to the top right";
  EXPECT_EQ(m.at<cv::Vec4b>(3, 0), kBlue);
  EXPECT_EQ(turned->scale(), 1);
  EXPECT_EQ(cv::norm(kit::matOf(*image), marked(), cv::NORM_INF), 0) << "the receiver is unchanged";

  // Four quarter turns give the original back; −90 undoes 90.
  auto back = image;
  for (int i = 0; i < 4; ++i) back = imageRotatedByDegrees(*back, 90);
  EXPECT_EQ(cv::norm(kit::matOf(*back), marked(), cv::NORM_INF), 0);
  EXPECT_EQ(cv::norm(kit::matOf(*imageRotatedByDegrees(*turned, -90)), marked(), cv::NORM_INF), 0);

  // 45 degrees: the canvas holds the whole turned picture, its corners transparent.
  auto square = kit::imageFromMat(cv::Mat(10, 10, CV_8UC4, cv::Scalar(50, 60, 70, 255)));
  auto diagonal = imageRotatedByDegrees(*square, 45);
  const cv::Mat& d = kit::matOf(*diagonal);
  // The turned square spans 10·√2 ≈ 14.1 pixels, which rounds up to 15.
  EXPECT_EQ(d.cols, 15);
  EXPECT_EQ(d.rows, 15);
  EXPECT_EQ(d.at<cv::Vec4b>(0, 0)[3], 0);
  EXPECT_EQ(d.at<cv::Vec4b>(7, 7), cv::Vec4b(50, 60, 70, 255));
}

TEST(ImageOperations, ResizeAppliesTheOrientation) {
  // Stored 4 × 2 but flagged to show turned a quarter: upright it is 2 × 4.
  auto image = kit::imageFromMat(marked(), 2, kit::ImageOrientation::Right);
  auto same = resizedImage(*image, {2, 4}, 3);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->imageOrientation(), kit::ImageOrientation::Up);
  // The target size counts pixels: {2, 4} gives 2 × 4 pixels although the input has scale 2.
  EXPECT_EQ(same->scale(), 1);
  const cv::Mat& m = kit::matOf(*same);
  ASSERT_EQ(m.size(), cv::Size(2, 4));
  EXPECT_EQ(cv::norm(m, kit::uprightBGRA(*image), cv::NORM_INF), 0);

  auto big = resizedImage(*image, {20, 40}, 3);
  ASSERT_TRUE(big);
  EXPECT_EQ(kit::matOf(*big).size(), cv::Size(20, 40));
  auto small = resizedImage(*kit::imageFromMat(cv::Mat(40, 40, CV_8UC4, cv::Scalar(9, 8, 7, 255))), {5, 5}, 3);
  EXPECT_EQ(kit::matOf(*small).at<cv::Vec4b>(2, 2), cv::Vec4b(9, 8, 7, 255));
  EXPECT_EQ(resizedImage(*image, {0, 4}, 3), nullptr);
}
