/*
 * Runs lq::applyBlur on a small red and blue checkerboard whose exact pixels are known, so that
 * radius, tint, saturation and mask can be judged by arithmetic. Results are read back through
 * kit::matOf as four-channel matrices in blue, green, red, alpha order. Blur strength shows as a
 * falling spread of the red channel. Tint and saturation are tested at radius 0, where a pixel
 * does not depend on its neighbours.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"
#include "lq/ImageBlur.h"

namespace {

// A 32 × 32 opaque checkerboard of 4-pixel squares, red and blue.
kit::ImagePtr checkerboard(double scale = 1) {
  cv::Mat m(32, 32, CV_8UC4);
  // Pixel (0, 0) gives 0 / 4 + 0 / 4 = 0, an even sum, so it is red. The tint and saturation tests
  // rely on that corner being pure red.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      m.at<cv::Vec4b>(y, x) = ((x / 4 + y / 4) % 2) ? cv::Vec4b(255, 0, 0, 255) : cv::Vec4b(0, 0, 255, 255);
  return kit::imageFromMat(m, scale);
}

// On the sharp board half the red values are 255 and half are 0, a deviation of 127.5. Blur pulls
// both halves towards the mean, so a lower result means a stronger blur.
double stddevOfRed(const kit::Image& image) {
  cv::Scalar mean, dev;
  cv::Mat red;
  cv::extractChannel(kit::matOf(image), red, 2);
  cv::meanStdDev(red, mean, dev);
  return dev[0];
}

TEST(ImageBlur, BlursByRadiusAndKeepsSizeScaleAndOpacity) {
  auto src = checkerboard(2);
  auto soft = lq::applyBlur(*src, 1.0, std::nullopt, 1.0);
  auto softer = lq::applyBlur(*src, 3.0, std::nullopt, 1.0);
  ASSERT_TRUE(soft && softer);
  EXPECT_EQ(soft->size(), src->size());
  EXPECT_EQ(soft->scale(), 2);
  EXPECT_LT(stddevOfRed(*soft), stddevOfRed(*src) * 0.8);
  EXPECT_LT(stddevOfRed(*softer), stddevOfRed(*soft));
  double minAlpha;
  cv::Mat alpha;
  cv::extractChannel(kit::matOf(*soft), alpha, 3);
  cv::minMaxLoc(alpha, &minAlpha);
  EXPECT_EQ(minAlpha, 255) << "an opaque picture stays opaque";

  auto same = lq::applyBlur(*src, 0, std::nullopt, 1.0);
  EXPECT_EQ(cv::norm(kit::matOf(*same), kit::matOf(*src), cv::NORM_INF), 0) << "no radius, no blur";
}

TEST(ImageBlur, TintAndSaturation) {
  auto src = checkerboard();
  // White 0.2 at alpha 0.8 over a pure red pixel without blur: 0.8 × 51 + 0.2 × (255, 0, 0).
  auto tinted = lq::applyBlur(*src, 0, kit::Color::white(0.2, 0.8), 1.0);
  const cv::Vec4b p = kit::matOf(*tinted).at<cv::Vec4b>(0, 0);
  // Red comes to 40.8 + 51 = 91.8, green and blue to 40.8; the tolerance of 1 leaves room for
  // rounding to whole bytes.
  EXPECT_NEAR(p[2], 0.8 * 51 + 0.2 * 255, 1);
  EXPECT_NEAR(p[1], 0.8 * 51, 1);
  EXPECT_NEAR(p[0], 0.8 * 51, 1);
  EXPECT_EQ(p[3], 255);

  auto grey = lq::applyBlur(*src, 0, std::nullopt, 0.0);
  const cv::Vec4b g = kit::matOf(*grey).at<cv::Vec4b>(0, 0);
  EXPECT_EQ(g[0], g[1]);
  EXPECT_EQ(g[1], g[2]);
  EXPECT_NEAR(g[2], 0.2126 * 255, 1) << "grey keeps the luminance of red";
}

TEST(ImageBlur, MaskLimitsTheEffectAndEmptyPicturesGiveNothing) {
  auto src = checkerboard();
  // The mask has half the picture's width and height and has to stretch over it: mask column 8
  // answers to picture column 16, so columns 2 and 30 lie well inside the clear and the opaque
  // half.
  cv::Mat mask(16, 16, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  mask(cv::Rect(8, 0, 8, 16)).setTo(cv::Scalar(0, 0, 0, 255));  // the right half
  auto maskImage = kit::imageFromMat(mask);
  auto out = lq::applyBlur(*src, 2.0, std::nullopt, 0.0, maskImage.get());
  const cv::Mat& m = kit::matOf(*out);
  EXPECT_EQ(m.at<cv::Vec4b>(10, 2), kit::matOf(*src).at<cv::Vec4b>(10, 2)) << "left half untouched";
  const cv::Vec4b right = m.at<cv::Vec4b>(10, 30);
  EXPECT_EQ(right[0], right[2]) << "right half made grey";

  auto empty = kit::imageFromMat(cv::Mat(0, 0, CV_8UC4));
  if (empty) {
    EXPECT_FALSE(lq::applyBlur(*empty, 1, std::nullopt, 1));
  }
}

}  // namespace
