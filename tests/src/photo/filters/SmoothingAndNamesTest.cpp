/*
 * Covers two separate helpers. The skin smoother is rendered on a fine checker beside a black
 * band, then given new settings and reset, to show that the reset brings back the filter's
 * defaults and releases the old source. The camera filter is checked for its names by type and for
 * an apply call that leaves its picture alone and does not call back.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"
#include "lq/images/ImagePipeline.h"
#include "photo/filters/DermabrasionFilter.h"
#include "photo/filters/VZCameraFilter.h"

namespace {

// Skin-like noise (a small checker) beside a hard edge.
kit::ImagePtr skinWithEdge() {
  // Columns 0 to 11 alternate between two tones 6 levels apart; columns 12 to 15 are black.
  cv::Mat m(16, 16, CV_8UC4, cv::Scalar(120, 140, 200, 255));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (x >= 12)
        m.at<cv::Vec4b>(y, x) = cv::Vec4b(0, 0, 0, 255);
      else if ((x + y) % 2)
        m.at<cv::Vec4b>(y, x) = cv::Vec4b(126, 146, 206, 255);
    }
  }
  return kit::imageFromMat(m);
}

}  // namespace

TEST(DermabrasionFilter, SmoothsKeepingEdgesAndResetRestoresTheDefaults) {
  auto smoother = kit::make<DermabrasionFilter>();
  smoother->initWithImage(skinWithEdge());
  // Read before any setter runs, as these are the values the reset is compared with at the end.
  const double defaultFactor = smoother->stillImageFilter()->distanceNormalizationFactor();
  const double defaultSpacing = smoother->stillImageFilter()->texelSpacingMultiplier();

  auto out = smoother->getImageWithDefaultParameter();
  ASSERT_TRUE(out);
  const cv::Mat& m = kit::matOf(*out);
  const int a = m.at<cv::Vec4b>(5, 5)[0], b = m.at<cv::Vec4b>(5, 6)[0];
  // The two neighbours started at 120 and 126, so a difference below 6 means that the checker was
  // reduced.
  EXPECT_LT(std::abs(a - b), 6) << "the checker evens out";
  // Column 14 lies two pixels inside the black band, where skin tone leaking across the edge would
  // raise the level.
  EXPECT_LT(m.at<cv::Vec4b>(5, 14)[0], 20) << "the dark side keeps its edge";

  // The same factor again changes no setting and renders again; two values set both.
  const int renders = smoother->stillImageFilter()->renderCount();
  EXPECT_TRUE(smoother->getImageWithFilterParameter(static_cast<float>(defaultFactor)));
  EXPECT_EQ(smoother->stillImageFilter()->renderCount(), renders + 1);
  // The first value goes to the texel spacing, the second to the distance normalisation factor.
  EXPECT_TRUE(smoother->getImageWithFilterParameter1(2, 4));
  EXPECT_EQ(smoother->stillImageFilter()->texelSpacingMultiplier(), 2);
  EXPECT_EQ(smoother->stillImageFilter()->distanceNormalizationFactor(), 4);

  // Held here so that its targets can be read after the smoother has let go of it.
  auto oldSource = smoother->stillImageSrc();
  smoother->resetSrcImage(skinWithEdge());
  EXPECT_TRUE(oldSource->targets().empty());
  EXPECT_EQ(smoother->stillImageFilter()->distanceNormalizationFactor(), defaultFactor);
  EXPECT_EQ(smoother->stillImageFilter()->texelSpacingMultiplier(), defaultSpacing);
  EXPECT_TRUE(smoother->getImageWithDefaultParameter());

  auto empty = kit::make<DermabrasionFilter>();
  empty->initWithImage(nullptr);
  EXPECT_EQ(empty->getImageWithDefaultParameter(), nullptr);
}

TEST(VZCameraFilter, NamesByTypeAndAnApplyThatDoesNothing) {
  struct Row {
    int32_t type;
    // Null marks a type without a name; 10 and −1 lie just outside the named range.
    const char* name;
  } rows[] = {{0, "原图"}, {3, "深度美白"}, {9, "梦幻"}, {10, nullptr}, {-1, nullptr}};
  for (const Row& row : rows) {
    auto name = VZCameraFilter::nameForFilterType(row.type);
    if (row.name) {
      EXPECT_EQ(name, row.name) << row.type;
    } else {
      EXPECT_FALSE(name) << row.type;
    }
  }
  auto picture = skinWithEdge();
  // A deep copy is needed, because a Mat that shared the picture's pixels would change along with
  // them and hide an edit.
  const cv::Mat before = kit::matOf(*picture).clone();
  bool called = false;
  VZCameraFilter::filterImage(picture, 3, 1, 2, [&](kit::ImagePtr) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_EQ(cv::norm(kit::matOf(*picture), before, cv::NORM_INF), 0);
}
