/*
 * Checks the crop rectangle of lq::ImageCropper first as geometry in view units, where moves and
 * resizes are held inside the fitted picture, and then as a cut from the picture's own pixels. The
 * 400 × 200 pixel picture is fitted into 300 × 300, so one view unit covers 4/3 pixels.
 */
#include "lq/images/ImageCropper.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"

namespace {

// A 400 × 200 pixel picture at scale 2 (200 × 100 points): left half red, right half blue.
kit::ImagePtr halves() {
  cv::Mat m(200, 400, CV_8UC4, cv::Scalar(0, 0, 255, 255));
  m.colRange(200, 400).setTo(cv::Scalar(255, 0, 0, 255));
  return kit::imageFromMat(m, 2);
}

std::shared_ptr<lq::ImageCropper> cropper(kit::Size largest = {300, 300}) {
  auto c = kit::make<lq::ImageCropper>();
  c->initWithImage(halves(), largest);
  return c;
}

}  // namespace

TEST(ImageCropper, FitsThePictureAndCropsAtItsResolution) {
  auto c = cropper();
  EXPECT_EQ(c->frame(), (kit::Rect{0, 0, 300, 150})) << "fitted into the largest size";
  EXPECT_EQ(c->cropRect(), c->bounds());

  // Times 4/3, the 150 × 75 rectangle becomes 200 × 100 pixels starting at pixel (200, 0), the
  // first blue column. The cut comes out at scale 1 although its source had scale 2.
  c->setCropRect({150, 0, 150, 75});  // the top right quarter
  auto out = c->croppedImage();
  ASSERT_TRUE(out);
  EXPECT_EQ(out->pixelWidth(), 200);
  EXPECT_EQ(out->pixelHeight(), 100);
  EXPECT_EQ(out->scale(), 1);
  EXPECT_EQ(kit::matOf(*out).at<cv::Vec4b>(50, 100), cv::Vec4b(255, 0, 0, 255));
}

TEST(ImageCropper, TheRectangleStaysInsideAndAboveTheMinimum) {
  auto c = cropper();
  // The rows share one cropper, so each begins with its own setCropRect and does not depend on the
  // row before.
  struct Row {
    const char* name;
    std::function<void(lq::ImageCropper&)> act;
    kit::Rect expected;
  } rows[] = {
      {"moved past the right edge",
       [](auto& k) {
         // A move keeps the size: x stops at 300 - 100 = 200, while y = 20 still fits, as 20 + 100
         // is below 150.
         k.setCropRect({0, 0, 100, 100}), k.moveBy({500, 20});
       },
       {200, 20, 100, 100}},
      {"moved past the top",
       [](auto& k) {
         k.setCropRect({50, 50, 100, 60}), k.moveBy({0, -80});
       },
       {50, 0, 100, 60}},
      {"shrunk below the minimum",
       [](auto& k) {
         // Only 10 × 10 would be left, so the size stops at 40 × 40 and the opposite corner stays
         // put.
         k.setCropRect({0, 0, 100, 100}), k.resizeBy(lq::ImageCropper::Corner::BottomRight, {-90, -90});
       },
       {0, 0, 40, 40}},
      {"top-left corner dragged out",
       [](auto& k) {
         // The dragged corner would reach (-30, -30) and stops at (0, 0); the fixed corner (150,
         // 100) then gives the size.
         k.setCropRect({50, 50, 100, 50}), k.resizeBy(lq::ImageCropper::Corner::TopLeft, {-80, -80});
       },
       {0, 0, 150, 100}},
      {"too large a rectangle",
       [](auto& k) {
         k.setCropRect({-20, -20, 900, 900});
       },
       {0, 0, 300, 150}},
  };
  for (const auto& row : rows) {
    row.act(*c);
    EXPECT_EQ(c->cropRect(), row.expected) << row.name;
  }
  c->setCropRect({100, 50, 100, 50});
  // The corner is at (200, 100), so a touch 5 units outside the rectangle still takes hold of it.
  // The second point is the rectangle's centre, far from each corner.
  EXPECT_EQ(c->cornerAt({205, 98}), lq::ImageCropper::Corner::BottomRight);
  EXPECT_EQ(c->cornerAt({150, 75}), lq::ImageCropper::Corner::None);

  auto empty = kit::make<lq::ImageCropper>();
  empty->initWithImage(nullptr, {300, 300});
  EXPECT_EQ(empty->croppedImage(), nullptr);
}
