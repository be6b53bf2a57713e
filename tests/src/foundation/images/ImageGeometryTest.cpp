/*
 * Checks how helpers turn, scale, crop and join pictures. Most inputs have four coloured quadrants
 * or coloured bands, so the colours at the corners show which way a picture was turned and which
 * part was kept. The table kShown gives the expected view for each orientation tag and serves two
 * tests: one puts the tag on the picture, the other passes it as an argument. Several cases use a
 * scale or a tag to show whether a helper works on points or on stored pixels.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "ImageTestSupport.h"
#include "foundation/images/UIImage+Geometry.h"
#include "foundation/images/UIImage+Rotate.h"
#include "foundation/images/UIImage+addition.h"
#include "foundation/images/UIImage+fixorientation.h"
#include "kit/system/Device.h"

namespace {

using namespace imagetest;
using O = kit::ImageOrientation;

// Names make a failed comparison readable. The match is exact, so a blended or transparent pixel
// comes out as "other".
std::string name(const cv::Vec4b& c) {
  if (c == kRed) return "red";
  if (c == kGreen) return "green";
  if (c == kBlue) return "blue";
  if (c == kWhite) return "white";
  return "other";
}

// The corners of a 40 × 30 quadrant picture as a viewer sees it under each tag.
struct OrientationRow {
  O orientation;
  // The four sideways tags swap the sides, 40 × 30 to 30 × 40.
  int width, height;
  // Under Right, the stored bottom-left blue is seen at top left and the stored top-left red at
  // top right: a quarter turn clockwise.
  cv::Vec4b tl, tr, bl, br;
} kShown[] = {
    {O::Up, 40, 30, kRed, kGreen, kBlue, kWhite},           {O::Down, 40, 30, kWhite, kBlue, kGreen, kRed},
    {O::Left, 30, 40, kGreen, kWhite, kRed, kBlue},         {O::Right, 30, 40, kBlue, kRed, kWhite, kGreen},
    {O::UpMirrored, 40, 30, kGreen, kRed, kWhite, kBlue},   {O::DownMirrored, 40, 30, kBlue, kWhite, kRed, kGreen},
    {O::LeftMirrored, 30, 40, kRed, kBlue, kGreen, kWhite}, {O::RightMirrored, 30, 40, kWhite, kGreen, kBlue, kRed},
};

TEST(ImageGeometry, FixOrientationShowsThePictureAsTagged) {
  for (const auto& r : kShown) {
    auto image = quadrants(40, 30, 1, r.orientation);
    auto up = fixOrientation(image);
    ASSERT_TRUE(up);
    // Both the tag and the pixels are checked, since resetting the tag without moving the pixels
    // would show the picture wrongly.
    EXPECT_EQ(up->imageOrientation(), O::Up);
    ASSERT_EQ(up->pixelWidth(), r.width) << int(r.orientation);
    ASSERT_EQ(up->pixelHeight(), r.height) << int(r.orientation);
    Corners c = corners(*up);
    EXPECT_EQ(name(c.tl) + name(c.tr) + name(c.bl) + name(c.br), name(r.tl) + name(r.tr) + name(r.bl) + name(r.br))
        << "tag " << int(r.orientation);
  }
  auto upright = quadrants(4, 4);
  EXPECT_EQ(fixOrientation(upright), upright) << "an upright picture is returned itself";
  // A picture of scale 2 comes back at its point size.
  auto retina = fixOrientation(quadrants(40, 30, 2, O::Right));
  // 40 × 30 pixels at scale 2 are 20 × 15 points, and the Right tag turns them into 15 × 20.
  EXPECT_EQ(retina->pixelWidth(), 15);
  EXPECT_EQ(retina->pixelHeight(), 20);
}

TEST(ImageGeometry, FixOrientationOfAnArgumentKeepsTheStoredBitmap) {
  auto receiver = quadrants(2, 2);
  auto image = quadrants(40, 30, 1, O::Right);
  // Unlike the one-argument form, this one does not turn anything: size and corners stay as stored
  // and just the tag becomes Up. The first picture has no part in the result.
  auto stored = fixOrientation(*receiver, image);
  ASSERT_EQ(stored->pixelWidth(), 40);
  ASSERT_EQ(stored->pixelHeight(), 30);
  EXPECT_EQ(corners(*stored), (Corners{kRed, kGreen, kBlue, kWhite}));
  EXPECT_EQ(stored->imageOrientation(), O::Up);
}

TEST(ImageGeometry, ScaleAndRotateTurnsUprightAndLimitsTheSides) {
  // Every tag, unscaled, shows the picture as a viewer sees it; an unknown tag reads as up.
  for (const auto& r : kShown) {
    // The picture itself is tagged Up and the tag to apply comes as the third argument. The limit
    // of 1000 is above both sides, so it must not enlarge the picture.
    auto out = scaleAndRotateImage(quadrants(40, 30), 1000, int64_t(r.orientation));
    ASSERT_EQ(out->pixelWidth(), r.width);
    Corners c = corners(*out);
    EXPECT_EQ(name(c.tl) + name(c.tr) + name(c.bl) + name(c.br), name(r.tl) + name(r.tr) + name(r.bl) + name(r.br))
        << "tag " << int(r.orientation);
  }
  auto unknown = scaleAndRotateImage(quadrants(40, 30), 1000, 9);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(corners(*unknown), (Corners{kRed, kGreen, kBlue, kWhite}));
  auto own = scaleAndRotateImage(quadrants(40, 30, 1, O::Down), 1000, -1);
  EXPECT_EQ(corners(*own).tl, kWhite) << "a negative tag means the picture's own";

  // Stored 4000 × 3000 is seen as 3000 × 4000 under Right. The longer side is limited to 640, a
  // factor of 0.16, which makes the other 480.
  auto tagged = kit::imageFromMat(cv::Mat(3000, 4000, CV_8UC4, cv::Scalar::all(0)), 1, O::Right);
  auto out = scaleAndRotateImage(tagged, 640, -1);
  EXPECT_EQ(out->pixelWidth(), 480);
  EXPECT_EQ(out->pixelHeight(), 640);
  // Both sides are within the limit, so the size stays as it is.
  out = scaleAndRotateImage(solid(500, 400, kRed), 640, -1);
  EXPECT_EQ(out->pixelWidth(), 500);
  EXPECT_EQ(out->pixelHeight(), 400);
  // The height is the longer side here: 100 / 600 turns 300 into 50.
  out = scaleAndRotateImage(solid(300, 600, kRed), 100, 0);
  EXPECT_EQ(out->pixelWidth(), 50);
  EXPECT_EQ(out->pixelHeight(), 100);
  // An empty picture gives no result.
  EXPECT_FALSE(scaleAndRotateImage(kit::imageFromMat(cv::Mat(0, 0, CV_8UC4)), 100, 0));
}

TEST(ImageGeometry, ScaleImageWithLimitsTheWidthOnly) {
  // 300 / 1200 is a quarter, so the height goes from 800 to 200.
  auto out = scaleImageWith(solid(1200, 800, kBlue), 300);
  EXPECT_EQ(out->pixelWidth(), 300);
  EXPECT_EQ(out->pixelHeight(), 200);
  EXPECT_EQ(pixel(*out, 150, 100), kBlue);
  // The width of 200 is within the limit, so a height of 800 is left alone.
  out = scaleImageWith(solid(200, 800, kBlue), 300);
  EXPECT_EQ(out->pixelWidth(), 200);
  EXPECT_EQ(out->pixelHeight(), 800);
  // The stored width is limited, then the picture is turned upright.
  auto turned = scaleImageWith(quadrants(40, 20, 1, O::Left), 20);
  // 40 × 20 is first limited to 20 × 10 and then turned to 10 × 20. In the other order the upright
  // width would already be 20 and the result 20 × 40.
  EXPECT_EQ(turned->pixelWidth(), 10);
  EXPECT_EQ(turned->pixelHeight(), 20);
  EXPECT_EQ(corners(*turned), (Corners{kGreen, kWhite, kRed, kBlue}));
  EXPECT_FALSE(scaleImageWith(nullptr, 10));

  // The height keeps the proportions: 300 × 100 / 200 is 150. An empty picture has no width to
  // divide by and gives 0.
  EXPECT_DOUBLE_EQ(ImageHeightwithWidth(*solid(200, 300, kRed), 100), 150);
  EXPECT_EQ(ImageHeightwithWidth(*kit::imageFromMat(cv::Mat(0, 0, CV_8UC4)), 100), 0);
}

TEST(ImageGeometry, RotateInRadiansHoldsTheWholeTurnedPicture) {
  // The cosine of this angle is not exactly 0 in floating point, yet the sides must come out as
  // exactly 30 × 40.
  auto quarter = rotateInRadians(quadrants(40, 30), std::numbers::pi / 2);
  ASSERT_TRUE(quarter);
  EXPECT_EQ(quarter->pixelWidth(), 30);
  EXPECT_EQ(quarter->pixelHeight(), 40);
  // A positive angle turns the picture counter-clockwise as seen.
  EXPECT_EQ(corners(*quarter), (Corners{kGreen, kWhite, kRed, kBlue}));
  auto eighth = rotateInRadians(solid(10, 10, kRed), std::numbers::pi / 4);
  // The diagonal is 10 × √2, about 14.14, and the fraction is dropped.
  EXPECT_EQ(eighth->pixelWidth(), 14);
  EXPECT_EQ(eighth->pixelHeight(), 14);
  EXPECT_EQ(pixel(*eighth, 0, 0)[3], 0) << "corners outside the turned picture stay transparent";
  EXPECT_EQ(pixel(*eighth, 7, 7), kRed);
  EXPECT_FALSE(rotateInRadians(kit::imageFromMat(cv::Mat(0, 0, CV_8UC4)), 1));
  // A zero side gives no drawing context.
  EXPECT_FALSE(createARGBBitmapContext(0, 10, 0));
  EXPECT_TRUE(createARGBBitmapContext(3, 2, 0));

  auto png = scalarImageToSize(quadrants(40, 30), {20, 10});
  ASSERT_TRUE(png);
  EXPECT_EQ(png->pixelWidth(), 20);
  // White at the bottom right shows that the whole picture was squeezed from 4:3 to 2:1, not
  // cropped.
  EXPECT_EQ(corners(*png).br, kWhite);
}

TEST(ImageGeometry, CropsThumbnailsAndSplices) {
  // Red fills columns 0 to 49, green 50 to 149 and blue 150 to 199. A centred square of 100 starts
  // at (200 - 100) / 2 = 50 and holds nothing but green; a shifted one would show red or blue at
  // its corners.
  cv::Mat bands(100, 200, CV_8UC4, cv::Scalar(0, 255, 0, 255));
  bands(cv::Rect(0, 0, 50, 100)).setTo(cv::Scalar(0, 0, 255, 255));
  bands(cv::Rect(150, 0, 50, 100)).setTo(cv::Scalar(255, 0, 0, 255));
  auto banded = kit::imageFromMat(bands);
  auto middle = clippingPicture(banded, {1, 1});
  ASSERT_EQ(middle->pixelWidth(), 100);
  ASSERT_EQ(middle->pixelHeight(), 100);
  EXPECT_EQ(corners(*middle), (Corners{kGreen, kGreen, kGreen, kGreen})) << "the middle of the picture";
  // A 2:1 shape from a square keeps the full width and halves the height.
  auto wide = clippingPicture(solid(100, 100, kRed), {2, 1});
  EXPECT_EQ(wide->pixelWidth(), 100);
  EXPECT_EQ(wide->pixelHeight(), 50);

  // The centred 200 × 200 square of this 300 × 200 picture spans columns 50 to 249, exactly the
  // green band.
  cv::Mat tall(200, 300, CV_8UC4, cv::Scalar(0, 255, 0, 255));
  tall(cv::Rect(0, 0, 50, 200)).setTo(cv::Scalar(0, 0, 255, 255));
  tall(cv::Rect(250, 0, 50, 200)).setTo(cv::Scalar(255, 0, 0, 255));
  auto square = squareImageFromImage(kit::imageFromMat(tall), 100);
  EXPECT_EQ(square->size(), (kit::Size{100, 100}));
  EXPECT_EQ(square->pixelWidth(), 200) << "at the screen's scale";
  EXPECT_EQ(corners(*square), (Corners{kGreen, kGreen, kGreen, kGreen}));

  // The rectangle counts in stored pixels, ignoring scale 2 and the Right tag: columns 20 to 39 of
  // rows 0 to 14 are the green quadrant.
  auto cut = imageFromImage(quadrants(40, 30, 2, O::Right), {20, 0, 20, 15});
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->pixelWidth(), 20);
  EXPECT_EQ(cut->scale(), 1);
  EXPECT_EQ(cut->imageOrientation(), O::Up);
  EXPECT_EQ(corners(*cut).tl, kGreen) << "from the stored bitmap";
  // A rectangle reaching past the edge is clipped: from column 30 of 40, ten pixels remain. One
  // wholly outside gives no picture.
  auto clipped = imageFromImage(quadrants(40, 30), {30, 20, 50, 50});
  EXPECT_EQ(clipped->pixelWidth(), 10);
  EXPECT_FALSE(imageFromImage(quadrants(40, 30), {100, 100, 5, 5}));

  auto stretched = imageWithImage(quadrants(40, 30), {8, 6});
  EXPECT_EQ(stretched->pixelWidth(), 8);
  // Keeps the 40 pixels and drops the scale from 2 to 1, so the size in points doubles from 20 to
  // 40.
  auto doubled = resetSize(quadrants(40, 30, 2));
  EXPECT_EQ(doubled->pixelWidth(), 40);
  EXPECT_EQ(doubled->scale(), 1);

  // The rectangles place the pictures one above the other on a 100 × 100 canvas. The second is 80
  // wide, so columns from 80 on stay clear in the lower half.
  auto spliced = spliceImage(solid(10, 10, kRed), solid(10, 10, kBlue), {0, 0, 100, 50}, {0, 50, 80, 50});
  ASSERT_EQ(spliced->pixelWidth(), 100);
  ASSERT_EQ(spliced->pixelHeight(), 100);
  EXPECT_EQ(pixel(*spliced, 50, 25), kRed);
  EXPECT_EQ(pixel(*spliced, 40, 75), kBlue);
  EXPECT_EQ(pixel(*spliced, 90, 75)[3], 0) << "a transparent strip right of the second picture";

  // The second picture keeps its 40 × 20 size at the bottom left, covering rows from 80. The
  // points checked are inside it, just above it and to its right.
  auto added = addImage(solid(100, 100, kRed), solid(40, 20, kBlue));
  EXPECT_EQ(pixel(*added, 10, 85), kBlue);
  EXPECT_EQ(pixel(*added, 10, 75), kRed);
  EXPECT_EQ(pixel(*added, 60, 90), kRed);
}

}  // namespace
