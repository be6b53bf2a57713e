/*
 * Checks the edge-preserving smoother on pictures small enough to state the exact output levels.
 * Uniform pictures expose its rounding, one-row steps show what it keeps and what it blends, and a
 * noisy picture shows that alpha and the stored pixel layout pass through.
 */
#include "photo/filters/ImageProcessingBEEPS.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"

namespace {

// Uses a fresh, initialised smoother for each call, so no state passes from one picture to the
// next.
kit::ImagePtr smooth(const cv::Mat& bgra, double sigma, kit::ImageOrientation orientation = kit::ImageOrientation::Up) {
  ImageProcessingBEEPS beeps;
  beeps.init();
  return beeps.imageProcessingBEEPS(kit::imageFromMat(bgra, 1, orientation), sigma);
}

// A one-row, six-pixel grey picture.
cv::Mat row(std::array<int, 6> levels) {
  cv::Mat m(1, 6, CV_8UC4);
  for (int i = 0; i < 6; ++i) m.at<cv::Vec4b>(0, i) = cv::Vec4b(levels[i], levels[i], levels[i], 255);
  return m;
}

}  // namespace

TEST(ImageProcessingBEEPS, UniformPicturesKeepTheirLevelsExceptTheTwoJustBelowAnInteger) {
  for (cv::Size size : {cv::Size(1, 1), cv::Size(7, 5)}) {
    for (int level = 0; level < 256; ++level) {
      cv::Mat in(size, CV_8UC4, cv::Scalar(level, level, level, 255));
      auto out = smooth(in, 15);
      ASSERT_TRUE(out);
      const cv::Mat& m = kit::matOf(*out);
      // Two levels come out one lower because their computed value falls just short of the integer
      // and the fraction is dropped; the other 254 return exactly.
      int expected = level == 127 ? 126 : level == 254 ? 253 : level;
      cv::Mat want(size, CV_8UC4, cv::Scalar(expected, expected, expected, 255));
      ASSERT_EQ(cv::norm(m, want, cv::NORM_INF), 0) << size << " level " << level;
    }
  }
}

TEST(ImageProcessingBEEPS, KeepsHardEdgesAndSmoothsSmallSteps) {
  struct Case {
    std::array<int, 6> in, out;
  };
  // With the same sigma of 30, a step of 255 survives untouched, while a step of 20 becomes a
  // slope: the gap at the edge shrinks from 20 to 112 − 107 = 5.
  for (const Case& c : {Case{{0, 0, 0, 255, 255, 255}, {0, 0, 0, 255, 255, 255}},
                        Case{{100, 100, 100, 120, 120, 120}, {105, 106, 107, 112, 113, 114}}}) {
    auto out = smooth(row(c.in), 30);
    ASSERT_TRUE(out);
    const cv::Mat& m = kit::matOf(*out);
    for (int i = 0; i < 6; ++i) {
      for (int ch = 0; ch < 3; ++ch) {
        EXPECT_EQ(m.at<cv::Vec4b>(0, i)[ch], c.out[i]) << "from " << c.in[0] << " pixel " << i << " channel " << ch;
      }
    }
  }
}

TEST(ImageProcessingBEEPS, AlphaUntouchedAndStoredOrientationKept) {
  // A noisy picture with varied alpha, stored 4 × 3 but flagged as turned.
  cv::Mat in(3, 4, CV_8UC4);
  // The upper bound of randu is exclusive, so 256 lets level 255 occur. Alpha is filled as well
  // and is overwritten below.
  cv::randu(in, cv::Scalar::all(0), cv::Scalar::all(256));
  for (int y = 0; y < 3; ++y) {
    // Alpha runs from 40 to 40 + 150 + 2 = 192 and differs at each pixel, so a turned or shifted
    // result would not match.
    for (int x = 0; x < 4; ++x) in.at<cv::Vec4b>(y, x)[3] = static_cast<uchar>(40 + 50 * x + y);
  }
  auto out = smooth(in, 15, kit::ImageOrientation::Right);
  ASSERT_TRUE(out);
  // The input's Right flag is not carried over: the result is marked Up although its pixels were
  // not turned.
  EXPECT_EQ(out->imageOrientation(), kit::ImageOrientation::Up);
  EXPECT_EQ(out->scale(), 1);
  const cv::Mat& m = kit::matOf(*out);
  ASSERT_EQ(m.size(), cv::Size(4, 3)) << "the stored pixels, not turned";
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(m.at<cv::Vec4b>(y, x)[3], in.at<cv::Vec4b>(y, x)[3]) << x << "," << y;
  }

  ImageProcessingBEEPS beeps;
  EXPECT_EQ(beeps.imageProcessingBEEPS(nullptr, 15), nullptr);
}
