// How a picture becomes a camera's frame: refused past the picture limit, reduced to the largest
// frame a camera gives, what is transparent seen as black; and a folder of pictures shown to the
// camera taking its pictures in so.
#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/imgcodecs.hpp>

#include "kit/capture/CaptureSource.h"
#include "kit/capture/FrameIntake.h"
#include "kit/core/Log.h"
#include "kit/graphics/PictureLimit.h"
#include "kit/stores/FileSystem.h"
#include "support/TestEnvironment.h"

namespace {

// The expected sizes follow one scale for both sides, chosen so that the long side is at most 1920
// and the short side at most 1080, and never above 1. For 3000 x 4000 that is min(1920 / 4000,
// 1080 / 3000) = 0.36, giving 1080 x 1440. 5200 x 9240 scales by 0.2077, and its 1919.08 becomes
// 1919. A side that would fall below one pixel stays at 1, as in 5000 x 1.
TEST(FrameIntake, PicturesPastTheLimitAreRefusedAndLargerOnesReducedToTheLargestFrame) {
  const struct {
    const char* name;
    // 64 bits are needed for the row with a side of 5 * 2^32: cut to 32 bits that side would be 0
    // and the picture would pass for an empty one.
    int64_t width, height;
    std::optional<cv::Size> taken;
  } cases[] = {
      {"the camera's own, landscape", 1920, 1080, cv::Size(1920, 1080)},
      {"the camera's own, portrait", 1080, 1920, cv::Size(1080, 1920)},
      {"small", 607, 1079, cv::Size(607, 1079)},
      {"3:4 portrait", 3000, 4000, cv::Size(1080, 1440)},
      {"48 megapixels", 8000, 6000, cv::Size(1440, 1080)},
      {"48 megapixels, 9:16", 5200, 9240, cv::Size(1080, 1919)},
      {"a thin strip", 5000, 1, cv::Size(1920, 1)},
      {"133 megapixels", 12000, 11100, std::nullopt},
      {"a side past the limit", 1, int64_t{5} << 32, std::nullopt},
      {"a long thin strip", 1, 100000, cv::Size(1, 1920)},
      {"empty", 0, 10, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kit::takenFrameSize(c.width, c.height), c.taken);
    // An empty picture gives no frame but no refusal text either; a reason is given only for sizes
    // past the limit.
    EXPECT_EQ(kit::pictureSizeRefusal(c.width, c.height).has_value(), !c.taken && c.width > 0);
  }
  EXPECT_EQ(kit::pictureSizeRefusal(12000, 11100), "12000 x 11100 pixels is past the limit of 67108864");
}

TEST(FrameIntake, ACameraSeesColoursOverBlackByTheirAlphaAndGreyInEachColour) {
  cv::Mat bgra(1, 3, CV_8UC4);
  bgra.at<cv::Vec4b>(0, 0) = {200, 100, 50, 0};
  bgra.at<cv::Vec4b>(0, 1) = {200, 100, 50, 128};
  bgra.at<cv::Vec4b>(0, 2) = {200, 100, 50, 255};
  const cv::Mat seen = kit::asCameraSees(bgra);
  EXPECT_EQ(seen.at<cv::Vec4b>(0, 0), (cv::Vec4b{0, 0, 0, 255})) << "nothing of a transparent pixel shows";
  // Each colour is multiplied by alpha / 255: 200 * 128 / 255 = 100.4, 100 gives 50.2 and 50 gives
  // 25.1. The alpha of the result is 255 throughout.
  EXPECT_EQ(seen.at<cv::Vec4b>(0, 1), (cv::Vec4b{100, 50, 25, 255}));
  EXPECT_EQ(seen.at<cv::Vec4b>(0, 2), (cv::Vec4b{200, 100, 50, 255}));
  EXPECT_EQ(bgra.at<cv::Vec4b>(0, 0)[3], 0) << "the picture itself is left as it is";

  const cv::Mat grey = kit::asCameraSees(cv::Mat(2, 2, CV_8UC1, cv::Scalar(77)));
  EXPECT_EQ(grey.at<cv::Vec4b>(1, 1), (cv::Vec4b{77, 77, 77, 255}));

  // Reduced by averaging: a 3840 x 2160 picture of two halves gives the camera's 1920 x 1080.
  cv::Mat large(2160, 3840, CV_8UC3, cv::Scalar(0, 0, 0));
  // The edge lies at an even column, so at half size each reduced pixel averages source pixels of
  // one half only. Columns 959 and 960 can therefore be compared exactly, with no blended column
  // between them.
  large.colRange(1920, 3840).setTo(cv::Scalar(200, 200, 200));
  const cv::Mat reduced = kit::asCameraSees(large);
  ASSERT_EQ(reduced.size(), cv::Size(1920, 1080));
  EXPECT_EQ(reduced.at<cv::Vec4b>(540, 959), (cv::Vec4b{0, 0, 0, 255}));
  EXPECT_EQ(reduced.at<cv::Vec4b>(540, 960), (cv::Vec4b{200, 200, 200, 255}));
}

TEST(FrameIntake, AFolderShownToTheCameraTakesItsPicturesInAsEveryPictureIs) {
  const std::string dir = lqtest::sandboxRoot() + "/shown";
  std::filesystem::create_directories(dir);
  // A PNG whose header says 12000 x 11100 pixels (its pixels never come): skipped, saying why.
  const std::string huge =
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x2e\xe0\0\0\x2b\x5c\x08\x06\0\0\0", 29) + std::string(64, '\0');
  // The explicit length of 29 keeps the zero bytes inside the header; a string built from the bare
  // literal would end at the first of them.
  ASSERT_TRUE(kit::fs::writeFileAtomic(dir + "/a-huge.png", huge));
  // A picture larger than the camera's frames, half of it transparent.
  cv::Mat picture(2400, 3200, CV_8UC4, cv::Scalar(40, 160, 220, 255));
  // The transparent half keeps its colour and loses only its alpha, so a reader that ignored alpha
  // would show the colour here instead of black.
  picture.colRange(0, 1600).setTo(cv::Scalar(40, 160, 220, 0));
  ASSERT_TRUE(cv::imwrite(dir + "/b-large.png", picture));

  kit::ConsoleCaptureForTests console;
  kit::Error error;
  auto folder = kit::CaptureSource::pictureFolder(dir, 1, &error);
  ASSERT_TRUE(folder) << error.localizedDescription;
  EXPECT_TRUE(console.contains("a-huge.png (12000 x 11100 pixels is past the limit")) << "skipped, saying why";
  // 3200 x 2400 scales by 1080 / 2400 = 0.45 to 1440 x 1080. The edge between the halves moves
  // from column 1600 to 720, so columns 100 and 1300 checked below lie well inside either half.
  EXPECT_EQ(folder->frameSize(), (kit::Size{1440, 1080}));
  cv::Mat rows(1080, 1440, CV_8UC4);
  ASSERT_TRUE(folder->readFrame(rows.data, rows.step[0]));
  EXPECT_TRUE(folder->lastFrameOpaque());
  EXPECT_EQ(rows.at<cv::Vec4b>(540, 100), (cv::Vec4b{0, 0, 0, 255})) << "the transparent half is not seen";
  EXPECT_EQ(rows.at<cv::Vec4b>(540, 1300), (cv::Vec4b{40, 160, 220, 255}));

  // Only the oversized file is left now, and a folder with nothing usable gives no source at all.
  std::filesystem::remove(dir + "/b-large.png");
  EXPECT_FALSE(kit::CaptureSource::pictureFolder(dir, 1, &error)) << "no picture it can take";
}

}  // namespace
