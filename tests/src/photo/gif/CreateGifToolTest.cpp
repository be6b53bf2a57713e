/*
 * Writes animated GIFs into the sandbox's documents folder and reads them back to check size,
 * frame count, delays and looping. The writer called with a delay stores frames at their size in
 * points and loops endlessly, while the one without a delay uses pixels, its own folder and a
 * single play. Failures must return nothing and leave neither the target nor a ".part" file
 * behind.
 */
#include "photo/gif/CreateGifTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"
#include "kit/stores/Sandbox.h"
#include "support/GifReadBack.h"

namespace {

namespace fs = std::filesystem;

using lqtest::readGif;
using ReadBack = lqtest::GifReadBack;

// Width and height are in points; the pixel size is that times the scale, so 375 × 500 at scale 2
// holds 750 × 1000 pixels.
kit::ImagePtr picture(int w, int h, double scale, cv::Scalar bgra) {
  return kit::imageFromMat(cv::Mat(static_cast<int>(h * scale), static_cast<int>(w * scale), CV_8UC4, bgra), scale);
}

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(CreateGifTool, WritesFramesAtTheirSizeInPointsWithDelayAndEndlessLoop) {
  const std::string gifNail = kit::Sandbox::documents() + "/gifNail.gif";
  fs::create_directories(kit::Sandbox::documents());
  // Known contents, so that a refused call can be shown to leave an existing file alone.
  std::ofstream(gifNail) << "older file";

  auto tool = kit::make<CreateGifTool>();
  std::vector<kit::ImagePtr> two{picture(375, 500, 2, {0, 0, 255, 255}), picture(375, 500, 2, {255, 0, 0, 255})};
  // One picture: nothing written, the older file kept.
  EXPECT_FALSE(tool->createGifWithImageArray({two[0]}, std::nullopt, 0.15f));
  EXPECT_EQ(contentsOf(gifNail), "older file");

  auto path = tool->createGifWithImageArray(two, std::nullopt, 0.15f);
  ASSERT_EQ(path, gifNail);
  const ReadBack r = readGif(*path);
  // Points, not pixels: the 750 pixels at scale 2 are written as 375.
  EXPECT_EQ(r.width, 375);
  EXPECT_EQ(r.height, 500);
  EXPECT_EQ(r.frames, 2);
  // GIF delays count hundredths of a second, so 0.15 s is stored as 15.
  EXPECT_EQ(r.delays, (std::vector<int>{15, 15}));
  EXPECT_EQ(r.loopCount, 0) << "endless";
  EXPECT_TRUE(r.globalTable);
  // A finished write must not leave its temporary file beside the result.
  EXPECT_FALSE(fs::exists(*path + ".part"));

  // The other list writer: its own folder, 10 hundredths, played once, at the pixel size.
  auto once = tool->createGifWithImageArray({picture(20, 10, 2, {1, 2, 3, 255}), picture(20, 10, 2, {9, 9, 9, 255})},
                                            std::nullopt);
  ASSERT_EQ(once, kit::Sandbox::documents() + "/gif/gifNail.gif");
  const ReadBack o = readGif(*once);
  // This writer keeps the pixels: 20 points at scale 2 give a width of 40.
  EXPECT_EQ(o.width, 40);
  EXPECT_EQ(o.delays, (std::vector<int>{10, 10}));
  EXPECT_EQ(o.loopCount, 1);

  // Pictures of different sizes take the first one's.
  const std::string mixedPath = kit::Sandbox::documents() + "/mixed.gif";
  auto mixed =
      tool->createGifWithImageArray({picture(30, 20, 1, {0, 0, 255, 255}), picture(50, 50, 1, {0, 255, 0, 255}),
                                     picture(10, 10, 1, {255, 0, 0, 255})},
                                    mixedPath, 0.1f);
  ASSERT_EQ(mixed, mixedPath);
  const ReadBack m = readGif(mixedPath);
  // The first picture is 30 × 20, and the larger and the smaller one after it are still written as
  // frames of that animation.
  EXPECT_EQ(m.width, 30);
  EXPECT_EQ(m.height, 20);
  EXPECT_EQ(m.frames, 3);
}

TEST(CreateGifTool, AFileThatCannotBeWrittenGivesNothingAndLeavesNothing) {
  auto tool = kit::make<CreateGifTool>();
  std::vector<kit::ImagePtr> two{picture(8, 8, 1, {0, 0, 255, 255}), picture(8, 8, 1, {255, 0, 0, 255})};
  const std::string missingFolder = kit::Sandbox::documents() + "/no/such/folder/x.gif";
  // The writer does not create missing folders for a path given by the caller, so the write fails.
  EXPECT_FALSE(tool->createGifWithImageArray(two, missingFolder, 0.15f));
  EXPECT_FALSE(fs::exists(missingFolder));
  EXPECT_FALSE(fs::exists(missingFolder + ".part"));
  // One null entry makes the whole call fail, even though the list is long enough.
  EXPECT_FALSE(tool->createGifWithImageArray({two[0], nullptr}, std::nullopt, 0.15f)) << "a missing picture";

  // The test pattern: white with a red dot right of the centre at angle 0, below it at π/2.
  auto frame = tool->frameImage({40, 40}, 0);
  ASSERT_TRUE(frame);
  // The arguments of at are row, then column, so (20, 30) is right of the centre and (20, 10) is
  // the background on the left.
  EXPECT_EQ(kit::matOf(*frame).at<cv::Vec4b>(20, 30), cv::Vec4b(0, 0, 255, 255));
  EXPECT_EQ(kit::matOf(*frame).at<cv::Vec4b>(20, 10), cv::Vec4b(255, 255, 255, 255));
  // Rows grow downwards, so a quarter turn puts the dot below the centre, at row 30, column 20.
  EXPECT_EQ(kit::matOf(*tool->frameImage({40, 40}, M_PI / 2)).at<cv::Vec4b>(30, 20), cv::Vec4b(0, 0, 255, 255));
  auto animated = tool->makeAnimatedGif({frame, tool->frameImage({40, 40}, 1)});
  ASSERT_TRUE(animated);
  EXPECT_EQ(readGif(*animated).delays, (std::vector<int>{10, 10}));
  // The two resource pictures, 0.3 s each.
  auto sample = tool->createGif();
  // The same default path as the first writer with a delay, which is why the tests check the
  // contents and not just that a file exists.
  ASSERT_EQ(sample, kit::Sandbox::documents() + "/gifNail.gif");
  const ReadBack s = readGif(*sample);
  EXPECT_EQ(s.width, 100);
  EXPECT_EQ(s.delays, (std::vector<int>{30, 30}));
}
