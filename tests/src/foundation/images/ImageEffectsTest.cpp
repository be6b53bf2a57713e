/*
 * Runs tone, tint, crop and watermark helpers on small generated pictures and reads single pixels
 * back. Inputs are flat colours, quadrants or a grey ramp, so the expected value at a position can
 * be worked out by hand. Pixels are in BGRA order, with index 3 for alpha. The crop and watermark
 * tests fix the screen scale at 1 so that points and pixels coincide; the colour test relies on
 * the default scale instead.
 */
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "foundation/images/UIImage+Color.h"
#include "foundation/images/UIImage+Contrast.h"
#include "foundation/images/UIImage+Cut.h"
#include "foundation/images/UIImage+ReMake.h"
#include "foundation/images/UIImage+UIColor.h"
#include "foundation/images/UIImage+UIImageBrightness.h"
#include "foundation/images/UIImage+WaterMark.h"
#include "kit/system/Device.h"

namespace {

using namespace imagetest;

// A 6 × 1 opaque grey ramp with the given byte values.
kit::ImagePtr ramp(std::vector<uint8_t> values, uint8_t alpha = 255) {
  cv::Mat m(1, int(values.size()), CV_8UC4);
  // The width follows the number of values, and one alpha applies to the whole row.
  for (size_t i = 0; i < values.size(); ++i) m.at<cv::Vec4b>(0, int(i)) = {values[i], values[i], values[i], alpha};
  return kit::imageFromMat(m);
}

// Reads the first channel of row 0, which is enough for grey because its three colour channels are
// equal.
std::vector<int> bytes(const kit::Image& image) {
  std::vector<int> out;
  for (int x = 0; x < image.pixelWidth(); ++x) out.push_back(pixel(image, x, 0)[0]);
  return out;
}

TEST(ImageTone, BrightnessAndContrastFollowTheByteTable) {
  auto grey = ramp({0, 100, 127, 128, 200, 255});
  // Neutral settings give back the same picture object, not an equal copy.
  EXPECT_EQ(imageWithBrightness(grey, 0), grey);
  EXPECT_EQ(imageWithContrast(grey, 1), grey);
  EXPECT_EQ(imageWithContrast(grey, 1, 0), grey);

  // Brightness 0.5 multiplies by 1.5: 100 becomes 150, 127 becomes 190.5 and rounds to 191, 200 is
  // capped at 255. Contrast 2 doubles the distance from 127.5: 100 becomes 72.5, rounded to 73,
  // and 0 is held at 0. Contrast 0 leaves 127.5, rounded to 128. With a brightness as third
  // argument, contrast 1 is no longer neutral: 100 becomes 151.
  struct Row {
    const char* what;
    kit::ImagePtr out;
    std::vector<int> expected;
  } rows[] = {
      {"brightness 0.5", imageWithBrightness(grey, 0.5), {0, 150, 191, 192, 255, 255}},
      {"brightness -1", imageWithBrightness(grey, -1), {0, 0, 0, 0, 0, 0}},
      {"contrast 2", imageWithContrast(grey, 2), {0, 73, 127, 129, 255, 255}},
      {"contrast 0", imageWithContrast(grey, 0), {128, 128, 128, 128, 128, 128}},
      {"contrast 1 after brightness 0.5", imageWithContrast(grey, 1, 0.5), {0, 151, 192, 193, 255, 255}},
  };
  for (const auto& r : rows) EXPECT_EQ(bytes(*r.out), r.expected) << r.what;

  auto translucent = ramp({100, 200}, 128);
  auto brighter = imageWithBrightness(translucent, 0.5);
  EXPECT_EQ(pixel(*brighter, 0, 0)[3], 128) << "alpha never changes";
  // Even a fully transparent pixel at brightness 1 must not gain alpha.
  EXPECT_EQ(pixel(*imageWithBrightness(ramp({10}, 0), 1), 0, 0)[3], 0);
}

TEST(ImageColor, PlainColourPicturesAndTints) {
  auto dot = createImageWithColor(kit::Color::hex(0xFF8000));
  EXPECT_EQ(dot->pixelWidth(), 1);
  // 0xFF8000 is red 255, green 128, blue 0, which reads backwards in BGRA order.
  EXPECT_EQ(pixel(*dot, 0, 0), (cv::Vec4b{0, 128, 255, 255}));
  // No ScopedScreen is set here, so 3 points become 6 pixels through the default screen scale of
  // 2.
  auto screen = imageFromContextWithColor(kit::Color::blueColor(), {3, 2});
  EXPECT_EQ(screen->size(), (kit::Size{3, 2}));
  EXPECT_EQ(screen->pixelWidth(), 6) << "at the screen's scale";
  EXPECT_EQ(imageFromContextWithColor(kit::Color::redColor())->size(), (kit::Size{1, 1}));

  // An icon: an opaque square in the middle of a transparent picture, half-transparent border.
  cv::Mat icon(20, 20, CV_8UC4, cv::Scalar::all(0));
  icon(cv::Rect(5, 5, 10, 10)).setTo(cv::Scalar(10, 20, 30, 255));
  icon(cv::Rect(0, 0, 20, 2)).setTo(cv::Scalar(10, 20, 30, 128));
  // The icon has scale 2, and the tinted picture keeps its 20 pixels rather than shrinking to 10
  // points.
  auto tinted = imageWithTintColor(kit::imageFromMat(icon, 2), kit::Color::hex(0x00FF00));
  ASSERT_EQ(tinted->pixelWidth(), 20);
  EXPECT_EQ(pixel(*tinted, 10, 10), kGreen) << "the shape takes the colour";
  EXPECT_EQ(pixel(*tinted, 1, 10)[3], 0) << "the background stays transparent";
  // One step of tolerance allows for rounding when colour and alpha are multiplied.
  EXPECT_NEAR(pixel(*tinted, 10, 0)[3], 128, 1) << "destination-in keeps the icon's alpha";
  // The half-transparent border still reads full green, so the stored colour is not darkened by
  // its alpha.
  EXPECT_EQ(pixel(*tinted, 10, 0)[1], 255);

  // The gradient variant is checked for its shape alone: alpha 0 outside the square and 255
  // inside.
  auto overlay = imageWithGradientTintColor(kit::imageFromMat(icon, 2), kit::Color::hex(0x808080));
  EXPECT_EQ(pixel(*overlay, 1, 10)[3], 0);
  EXPECT_EQ(pixel(*overlay, 10, 10)[3], 255);
}

TEST(ImageCut, RoundAndRoundedCrops) {
  kit::ScopedScreen screen({375, 667}, 1);
  // The side is the shorter one, 100, and the circle has its centre at (50, 50) and radius 50.
  // Corner (2, 2) is about 68 away and falls outside; (30, 30) is about 28 away and falls inside.
  auto round = roundImage(quadrants(200, 100));
  ASSERT_EQ(round->pixelWidth(), 100);
  ASSERT_EQ(round->pixelHeight(), 100);
  EXPECT_EQ(pixel(*round, 2, 2)[3], 0) << "outside the circle";
  EXPECT_EQ(pixel(*round, 30, 30), kRed) << "the whole picture, squeezed";
  EXPECT_EQ(pixel(*round, 70, 30), kGreen);
  EXPECT_EQ(pixel(*round, 70, 70), kWhite);
  // The second picture's shorter side sets the square: 30 × 50 gives 30 × 30.
  EXPECT_EQ(sizeFromImage(*round, *solid(30, 50, kRed)), (kit::Size{30, 30}));
  // This frame is exactly the bottom-right quadrant of the 40 × 30 picture, hence white.
  auto cut = cutWithFrame(quadrants(40, 30), {20, 15, 20, 15});
  EXPECT_EQ(corners(*cut).tl, kWhite);
}

TEST(ImageRemake, PlaceholderCentredAtZoomAndWatermarks) {
  kit::ScopedScreen screen({375, 667}, 1);
  // At zoom 0.5 the picture is 50 × 50, centred from (320 - 50) / 2 = 135 to 184 across and from
  // (480 - 50) / 2 = 215 to 264 down. The pixels checked lie on both sides of those edges.
  auto remade = remakeImageWithFullSize(solid(100, 100, kRed), {320, 480}, 0.5);
  ASSERT_EQ(remade->pixelWidth(), 320);
  EXPECT_EQ(pixel(*remade, 135, 215), kRed);
  EXPECT_EQ(pixel(*remade, 184, 264), kRed);
  EXPECT_EQ(pixel(*remade, 134, 215)[3], 0);
  EXPECT_EQ(pixel(*remade, 185, 264)[3], 0);

  // Overlay of white on a grey of 100 doubles it (200); at alpha 0.4 that gives 140.
  auto trans = imageWithTransImage(*solid(1, 1, kRed), solid(100, 100, {100, 100, 100, 255}), solid(40, 20, kWhite));
  EXPECT_NEAR(pixel(*trans, 10, 90)[0], 140, 2) << "the overlay is blended into (0, 80, 40, 20)";
  // Row 70 is above the overlay's top at 80 and column 50 is right of its 40 columns, so both keep
  // the grey of 100.
  EXPECT_EQ(pixel(*trans, 10, 70)[0], 100);
  EXPECT_EQ(pixel(*trans, 50, 90)[0], 100);

  // The 1 × 1 first argument leaves no trace; size and background come from the second. The logo
  // covers columns from 80 and rows from 50.
  auto logo = imageWithLogoImage(*solid(1, 1, kRed), solid(100, 60, kBlue), solid(20, 10, kGreen));
  ASSERT_EQ(logo->pixelWidth(), 100);
  EXPECT_EQ(pixel(*logo, 90, 55), kGreen) << "the logo sits in the bottom-right corner";
  EXPECT_EQ(pixel(*logo, 10, 55), kBlue);

  // The rectangle covers 5 to 14 both ways, so (8, 8) is inside it and (30, 30) is not.
  auto masked = imageWithWaterMask(solid(50, 50, kBlue), solid(10, 10, kRed), {5, 5, 10, 10});
  EXPECT_EQ(pixel(*masked, 8, 8), kRed);
  EXPECT_EQ(pixel(*masked, 30, 30), kBlue);

  auto marked = imageWithStringWaterMark(solid(120, 40, kWhite), "美甲", kit::Point{10, 5}, kit::Color::blackColor(),
                                         kit::Font::named("FZLanTingHeiS-EL-GB", 20));
  // Glyph shapes depend on the font found, so the test looks for some dark pixel near the text's
  // start instead of a fixed one.
  bool dark = false;
  for (int x = 0; x < 60 && !dark; ++x) {
    for (int y = 0; y < 40 && !dark; ++y) dark = pixel(*marked, x, y)[0] < 100;
  }
  EXPECT_TRUE(dark) << "the text is drawn";
  auto withText = imageWithLogoText(solid(10, 60, kWhite), solid(30, 20, kGreen), "lacquer");
  // The result is wider than either picture, to hold the text, while its height is the logo's 20.
  EXPECT_EQ(withText->pixelWidth(), 200);
  EXPECT_EQ(withText->pixelHeight(), 20);
  EXPECT_EQ(pixel(*withText, 5, 5), kGreen);
}

}  // namespace
