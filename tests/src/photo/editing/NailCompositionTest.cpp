#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"
#include "photo/editing/VZFilterViewController.h"

namespace {

using Page = VZFilterViewController;

void expectPoint(kit::Point got, kit::Point expected, const char* what) {
  EXPECT_NEAR(got.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(got.y, expected.y, 1e-3) << what;
}

kit::ImagePtr plain(int w, int h, cv::Scalar bgra) {
  return kit::imageFromMat(cv::Mat(h, w, CV_8UC4, bgra));
}

}  // namespace

TEST(NailComposition, MapsViewPointsOntoThePhoto) {
  const kit::Size view{320, 480};
  // A tall photo in a wider view: it fills the height, with 40-point bands at the sides.
  const kit::Size tall{1000, 2000};
  EXPECT_NEAR(Page::getScaleRateWithImageSize(tall, view, 1), 2000.0 / 480, 1e-5);
  expectPoint(Page::getTranslatePositionWithImageSize(tall, view, {160, 240}, 1), {500, 1000}, "centre");
  expectPoint(Page::getTranslatePositionWithImageSize(tall, view, {40, 0}, 1), {0, 0}, "band edge");
  // Filling instead (mode 2): the width fills, the rest is cropped.
  EXPECT_NEAR(Page::getScaleRateWithImageSize(tall, view, 2), 3.125, 1e-6);
  EXPECT_NEAR(Page::getScaleRateWithImageSize(tall, view), 3.125, 1e-6);
  expectPoint(Page::getTranslatePositionWithImageSize(tall, view, {160, 240}, 2), {500, 1000}, "fill centre");
  // A wide photo: it fills the width, with 160-point bands above and below.
  const kit::Size wide{2000, 1000};
  EXPECT_NEAR(Page::getScaleRateWithImageSize(wide, view, 1), 6.25, 1e-6);
  expectPoint(Page::getTranslatePositionWithImageSize(wide, view, {160, 240}, 1), {1000, 500}, "wide centre");
  expectPoint(Page::getTranslatePositionWithImageSize(wide, view, {0, 160}, 1), {0, 0}, "band top");
  const kit::Size size = Page::getTranslateSizeWithImageSize(wide, view, {40, 60}, 1);
  EXPECT_NEAR(size.width, 250, 1e-4);
  EXPECT_NEAR(size.height, 375, 1e-4);

  // The corner offset of a 40 × 60 nail at rate 2: its top-left corner, turned with the nail.
  expectPoint(Page::getTranslateCornerPositionWithScaleRate(2, {40, 60}, 0), {-40, -60}, "angle 0");
  expectPoint(Page::getTranslateCornerPositionWithScaleRate(2, {40, 60}, static_cast<float>(M_PI / 2)), {60, -40},
              "angle π/2");
  EXPECT_NEAR(Page::halfDiagonalLengthWithWidth(40, 60), std::sqrt(1300.0), 1e-4);
}

TEST(NailComposition, DrawsEachNailCentredTurnedAndScaled) {
  auto page = kit::make<Page>();
  auto photo = plain(200, 300, {255, 255, 255, 255});
  // No nails: the photo redrawn at scale 1.
  auto bare = page->saveImageWithUIImage(kit::imageFromMat(kit::matOf(*photo), 2));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->scale(), 1);
  EXPECT_EQ(kit::matOf(*bare).size(), cv::Size(100, 150));

  // A 10 × 20 red nail turned a quarter: 20 wide and 10 high about its centre (the view is the
  // photo's own size, so points map one to one).
  const cv::Vec4b red(0, 0, 255, 255), white(255, 255, 255, 255);
  page->setNailsInfoArray({{{50, 60}, {10, 20}, static_cast<float>(M_PI / 2), plain(10, 20, {0, 0, 255, 255})},
                           {{150, 200}, {10, 20}, 0, plain(10, 20, {0, 0, 255, 255})}});
  auto drawn = page->saveImageWithUIImage(photo);
  ASSERT_TRUE(drawn);
  const cv::Mat& m = kit::matOf(*drawn);
  EXPECT_EQ(m.at<cv::Vec4b>(60, 50), red);
  EXPECT_EQ(m.at<cv::Vec4b>(60, 58), red) << "turned: wide";
  EXPECT_EQ(m.at<cv::Vec4b>(68, 50), white) << "turned: low";
  EXPECT_EQ(m.at<cv::Vec4b>(208, 150), red) << "unturned: tall";
  EXPECT_EQ(m.at<cv::Vec4b>(200, 158), white) << "unturned: narrow";
  EXPECT_EQ(page->saveImageWithUIImage(nullptr), nullptr);
}
