/*
 * Renders a low-contrast checker through the blur wrapper and checks both the settings that reach
 * its filter and the pixels that come out. After initialisation the wrapper holds a bilateral
 * filter, while a reset replaces it with one of another type and detaches the old source.
 */
#include "photo/filters/GaussianFilter.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"
#include "lq/images/ImagePipeline.h"

namespace {

// Levels 0 and 12 alternate: pixels with an even x + y are 0, the others 12.
kit::ImagePtr checker() {
  cv::Mat m(20, 20, CV_8UC4, cv::Scalar(0, 0, 0, 255));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      if ((x + y) % 2) m.at<cv::Vec4b>(y, x) = cv::Vec4b(12, 12, 12, 255);
    }
  }
  return kit::imageFromMat(m);
}

}  // namespace

TEST(GaussianFilter, BlursWithTheCallersSettingsAndKeepsARepeatedSpacing) {
  auto blur = kit::make<GaussianFilter>();
  blur->initWithImage(checker());
  EXPECT_TRUE(std::dynamic_pointer_cast<lq::BilateralFilter>(blur->stillImageFilter()));

  // The last pair repeats the one before it, so a call that changes no setting must still return a
  // picture.
  for (auto [spacing, radius] : {std::pair{3.f, 40.f}, {1.f, 17.f}, {1.f, 20.f}, {1.f, 20.f}}) {
    auto out = blur->getImageWithFilterSpaceParameter(spacing, radius);
    ASSERT_TRUE(out) << spacing << "/" << radius;
    EXPECT_EQ(blur->stillImageFilter()->texelSpacingMultiplier(), spacing);
    EXPECT_EQ(blur->stillImageFilter()->blurRadiusInPixels(), radius);
    const cv::Mat& m = kit::matOf(*out);
    EXPECT_EQ(m.size(), cv::Size(20, 20));
    // The checker's small steps even out: no pixel keeps either level.
    int centre = m.at<cv::Vec4b>(10, 10)[0], beside = m.at<cv::Vec4b>(10, 11)[0];
    // Pixel (10, 10) started at 0 and its neighbour at 12, so these strict bounds fail if either
    // comes through unblurred.
    EXPECT_GT(centre, 0) << spacing << "/" << radius;
    EXPECT_LT(beside, 12) << spacing << "/" << radius;
  }
  EXPECT_TRUE(blur->getImageWithDefaultParameter());
}

TEST(GaussianFilter, ResetUsesAPlainGaussianBlurAndDropsTheOldSource) {
  auto blur = kit::make<GaussianFilter>();
  blur->initWithImage(checker());
  // Holding the old source keeps it alive past the reset, so its target list can still be
  // inspected.
  auto oldSource = blur->stillImageSrc();
  blur->resetSrcImage(checker());
  EXPECT_TRUE(oldSource->targets().empty());
  EXPECT_FALSE(std::dynamic_pointer_cast<lq::BilateralFilter>(blur->stillImageFilter()));
  EXPECT_TRUE(blur->getImageWithFilterSpaceParameter(1, 4));

  auto none = kit::make<GaussianFilter>();
  none->initWithImage(nullptr);
  EXPECT_EQ(none->getImageWithDefaultParameter(), nullptr);
}
