#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/graphics/Color.h"
#include "kit/graphics/ImageCV.h"
#include "photo/editing/UIImage+MergeImage.h"
#include "photo/editing/UIImage+Water.h"
#include "photo/filters/UIImage+IF.h"

namespace {

// A 4 × 2 picture, red in its top-left pixel, blue in its bottom-right one, grey elsewhere.
cv::Mat marked() {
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

TEST(ImageOperations, ResizeToFractionalAndTurnedSizes) {
  // A right-oriented picture stored 400 × 300 shows upright 300 × 400.
  cv::Mat stored(300, 400, CV_8UC4, cv::Scalar(128, 128, 128, 255));
  stored.at<cv::Vec4b>(0, 0) = kRed;
  auto right = kit::imageFromMat(stored, 1, kit::ImageOrientation::Right);
  auto upright = resizedImage(*right, {300, 400}, 3);
  ASSERT_TRUE(upright);
  EXPECT_EQ(kit::matOf(*upright).size(), cv::Size(300, 400));
  EXPECT_EQ(upright->imageOrientation(), kit::ImageOrientation::Up);
  EXPECT_EQ(kit::matOf(*upright).at<cv::Vec4b>(0, 299), kRed) << "the stored top-left shows at the top right";

  // The transform form draws the stored pixels upright as well, pixel for pixel.
  auto image = kit::imageFromMat(marked(), 1, kit::ImageOrientation::Right);
  auto drawn = resizedImage(*image, {2, 4}, transformForOrientation(*image, {2, 4}), true, 1);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(cv::norm(kit::matOf(*drawn), kit::uprightBGRA(*image), cv::NORM_INF), 0);

  // Fractions round outward.
  auto fractional = resizedImage(*kit::imageFromMat(marked()), {100.4, 50.6}, 3);
  EXPECT_EQ(kit::matOf(*fractional).size(), cv::Size(101, 51));

  // 200 × 100 turned: a quarter swaps the sides, 45 degrees needs a square of 150·√2 ≈ 212.1.
  auto wide = kit::imageFromMat(cv::Mat(100, 200, CV_8UC4, cv::Scalar(1, 2, 3, 255)));
  EXPECT_EQ(kit::matOf(*imageRotatedByDegrees(*wide, 90)).size(), cv::Size(100, 200));
  const cv::Mat d = kit::matOf(*imageRotatedByDegrees(*wide, 45));
  EXPECT_EQ(d.cols, 213);
  EXPECT_EQ(d.rows, 213);
}

TEST(ImageOperations, CropCutsFromTheTurnedPixels) {
  // Left: the stored pixels are turned by −90 degrees before the cut, so the stored top-left red
  // pixel is at the bottom left of the 2 × 4 picture that is cut from.
  auto left = kit::imageFromMat(marked(), 2, kit::ImageOrientation::Left);
  auto piece = cropImageWithBounds(*left, {0, 3, 1, 1});
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece->scale(), 1);
  EXPECT_EQ(kit::matOf(*piece).at<cv::Vec4b>(0, 0), kRed);
  // Up: cut straight; a rectangle reaching past the edge is cut to it; one outside gives nothing.
  auto up = kit::imageFromMat(marked());
  EXPECT_EQ(kit::matOf(*cropImageWithBounds(*up, {3, 1, 5, 5})).at<cv::Vec4b>(0, 0), kBlue);
  EXPECT_EQ(kit::matOf(*cropImageWithBounds(*up, {2, 0, 10, 10})).size(), cv::Size(2, 2));
  EXPECT_EQ(cropImageWithBounds(*up, {10, 10, 2, 2}), nullptr);
}

TEST(ImageOperations, MarksArePlacedByPositionAndMargin) {
  auto base = kit::imageFromMat(cv::Mat(100, 200, CV_8UC4, cv::Scalar(255, 255, 255, 255)));
  const kit::Rect area{7, 9, 200, 100};  // its origin is not added
  struct Row {
    int32_t direction;
    kit::Point margin;
    kit::Rect expected;
  } rows[] = {
      {0, {0, 0}, {0, 0, 20, 10}},        {1, {0, 0}, {180, 0, 20, 10}}, {2, {0, 0}, {0, 90, 20, 10}},
      {3, {-10, -10}, {170, 80, 20, 10}}, {4, {1, 2}, {91, 47, 20, 10}}, {7, {0, 0}, {0, 0, 20, 10}},
      {3, {5, 5}, {185, 95, 20, 10}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(rectWithRect(*base, area, {20, 10}, row.direction, row.margin), row.expected)
        << "position " << row.direction;
  }

  // A picture mark of size (0, 0) is drawn at its own size; at the screen's scale (2).
  auto mark = kit::imageFromMat(cv::Mat(4, 6, CV_8UC4, cv::Scalar(0, 0, 255, 255)));
  auto stamped = waterWithWaterImage(*base, *mark, 3, {0, 0}, {0, 0});
  ASSERT_TRUE(stamped);
  EXPECT_EQ(stamped->scale(), 2);
  const cv::Mat m = kit::matOf(*stamped);
  EXPECT_EQ(m.at<cv::Vec4b>(199 - 1, 399 - 1), kRed) << "the bottom-right corner";
  EXPECT_EQ(m.at<cv::Vec4b>(199 - 9, 399 - 1)[0], 255) << "8 pixels (4 points) high, no more";
  EXPECT_EQ(m.at<cv::Vec4b>(199 - 1, 399 - 13)[0], 255) << "12 pixels (6 points) wide, no more";

  // A text mark at the top left leaves the bottom right as it was and colours the top left.
  auto texted = waterWithText(*base, "LQ", 0, kit::Color::blackColor(), 20, {0, 0});
  ASSERT_TRUE(texted);
  const cv::Mat t = kit::matOf(*texted);
  EXPECT_LT(cv::mean(t(cv::Rect(0, 0, 40, 40)))[0], 250) << "some dark text drawn";
  EXPECT_EQ(cv::mean(t(cv::Rect(300, 150, 100, 50)))[0], 255);

  // Merging draws the added picture into the rectangle of the base, at the base's size.
  auto merged = addImage(mark, base, {10, 20, 30, 40});
  ASSERT_TRUE(merged);
  EXPECT_EQ(kit::matOf(*merged).size(), cv::Size(200, 100));
  EXPECT_EQ(kit::matOf(*merged).at<cv::Vec4b>(50, 30), kRed);
  EXPECT_EQ(kit::matOf(*merged).at<cv::Vec4b>(5, 5), cv::Vec4b(255, 255, 255, 255));
}
