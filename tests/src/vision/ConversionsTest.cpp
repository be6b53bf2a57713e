/*
 * Checks the conversions between images and OpenCV matrices and the reduced frame used for
 * detection. Images hold BGRA while CVMat returns RGBA and UIImageFromCVMat reads RGB, so red and
 * blue change places on each crossing. detectionImageOf is compared with the plain OpenCV steps it
 * has to reproduce.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "vision/UIImage+UIImage_OpenCV.h"

namespace {

TEST(VisionConversions, ImageToMatrixIsRedGreenBlueAndAlpha) {
  cv::Mat bgra(2, 3, CV_8UC4, cv::Scalar(30, 20, 10, 255));
  bgra.at<cv::Vec4b>(1, 2) = {3, 2, 1, 128};
  const cv::Mat m = CVMat(kit::imageFromMat(bgra));
  ASSERT_EQ(m.rows, 2);
  ASSERT_EQ(m.cols, 3);
  ASSERT_EQ(m.type(), CV_8UC4);
  EXPECT_EQ(m.at<cv::Vec4b>(0, 0), cv::Vec4b(10, 20, 30, 255));
  // The colours at alpha 128 come back whole, not scaled by the alpha.
  EXPECT_EQ(m.at<cv::Vec4b>(1, 2), cv::Vec4b(1, 2, 3, 128));
  EXPECT_TRUE(CVMat(nullptr).empty());
  // Scale 2: drawn into the size in points; a quarter-turn orientation swaps the sides.
  const cv::Mat big(4, 6, CV_8UC4, cv::Scalar(1, 2, 3, 255));
  // Six by four pixels at scale 2 are three by two points.
  EXPECT_EQ(CVMat(kit::imageFromMat(big, 2)).size(), cv::Size(3, 2));
  EXPECT_EQ(CVMat(kit::imageFromMat(big, 1, kit::ImageOrientation::Right)).size(), cv::Size(4, 6));
}

TEST(VisionConversions, MatrixToImageReadsRedGreenBlue) {
  const cv::Mat colour(1, 1, CV_8UC3, cv::Scalar(10, 20, 30));
  const auto image = UIImageFromCVMat(colour);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(kit::matOf(*image).at<cv::Vec4b>(0, 0), cv::Vec4b(30, 20, 10, 255));  // BGRA: red 10
  const auto grey = UIImageFromCVMat(cv::Mat(2, 2, CV_8UC1, cv::Scalar(77)));
  EXPECT_EQ(kit::matOf(*grey).at<cv::Vec4b>(1, 1), cv::Vec4b(77, 77, 77, 255));
  // An empty matrix gives a null image, as a null image gives an empty matrix above.
  EXPECT_EQ(UIImageFromCVMat(cv::Mat()), nullptr);
  // A copy: the image does not follow the matrix.
  cv::Mat changing(1, 1, CV_8UC3, cv::Scalar(1, 1, 1));
  const auto copy = UIImageFromCVMat(changing);
  // Writes into the same buffer, so an image that shared it would now read 9.
  changing.setTo(cv::Scalar(9, 9, 9));
  EXPECT_EQ(kit::matOf(*copy).at<cv::Vec4b>(0, 0)[0], 1);
}

TEST(VisionConversions, BlackBecomesTransparent) {
  cv::Mat bgra(1, 3, CV_8UC4, cv::Scalar(0, 0, 0, 255));
  bgra.at<cv::Vec4b>(0, 1) = {1, 0, 0, 255};  // blue 1
  bgra.at<cv::Vec4b>(0, 2) = {50, 60, 70, 255};
  const auto out = imageBlackToTransparent(kit::imageFromMat(bgra));
  const cv::Mat& m = kit::matOf(*out);
  EXPECT_EQ(m.at<cv::Vec4b>(0, 0)[3], 0);
  // Only exact black becomes clear. Any other colour, even blue 1, keeps its values and gets the
  // fixed alpha 120.
  EXPECT_EQ(m.at<cv::Vec4b>(0, 1), cv::Vec4b(1, 0, 0, 120));
  EXPECT_EQ(m.at<cv::Vec4b>(0, 2), cv::Vec4b(50, 60, 70, 120));
}

}  // namespace

#include "vision/Processing/DetectionImage.h"

namespace {

TEST(VisionConversions, DetectionImageIsTheFrameWithoutAlphaReducedToAThird) {
  // The fixed seed makes a failure repeatable.
  cv::RNG rng(7);
  // Sizes a third of which is whole (read pixel by pixel) and sizes it is not, on padded rows.
  for (cv::Size size : {cv::Size(1280, 720), cv::Size(1921, 1082), cv::Size(5, 4), cv::Size(1920, 1080), cv::Size(9, 6),
                        cv::Size(3, 3)}) {
    // Four spare columns make the rows longer than the frame, so code that ignores the row stride
    // reads wrong pixels.
    cv::Mat rows(size.height, size.width + 4, CV_8UC4);
    rng.fill(rows, cv::RNG::UNIFORM, 0, 256);
    const cv::Mat frame = rows.colRange(0, size.width);
    cv::Mat bgr, expected;
    cv::cvtColor(frame, bgr, cv::COLOR_BGRA2BGR);
    // The division drops the remainder: 1921 × 1082 becomes 640 × 360.
    cv::resize(bgr, expected, cv::Size(size.width / 3, size.height / 3), 0, 0, cv::INTER_LINEAR);
    const cv::Mat image = detectionImageOf(frame);
    ASSERT_EQ(image.size(), expected.size()) << size;
    // No tolerance: every byte must equal the result of cv::resize.
    EXPECT_EQ(cv::norm(image, expected, cv::NORM_INF), 0) << size;
  }
}

}  // namespace
