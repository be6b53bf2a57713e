/*
 * Tests the photo effects on a small generated picture whose brightness rises from left to right
 * under some noise. One test runs the static apply for each effect and measures the result by mean
 * colour, extremes and roughness instead of comparing stored pictures. The other takes an engine
 * object through its calls in order, from source and effect to making, fetching and clearing, and
 * reads them back from the shared call log.
 */
#include "photofx/PhotoFXEngine.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "common/SDKCallLog.h"
#include "kit/graphics/ImageCV.h"

namespace {

// A low-contrast, noisy, half-transparent-edged picture: levels between 80 and 160.
cv::Mat sample() {
  cv::Mat m(60, 80, CV_8UC4);
  // The fixed seed gives the same noise on each run, so the thresholds below meet the same input.
  cv::RNG rng(3);
  for (int y = 0; y < m.rows; ++y) {
    for (int x = 0; x < m.cols; ++x) {
      // The noise runs from -6 to 5, as the upper bound is excluded. Values thus go from 80 + 0 -
      // 6 = 74 to 80 + 79 + 5 = 164 and cannot wrap in a uchar.
      uchar base = static_cast<uchar>(80 + x + rng.uniform(-6, 6));
      // Just the leftmost column is half transparent; the effects test reads it back to see that
      // alpha survives.
      m.at<cv::Vec4b>(y, x) = cv::Vec4b(base, base, base, x == 0 ? 128 : 255);
    }
  }
  return m;
}

// The means come in blue, green, red, alpha order; the checks use index 1 for green and 2 for red.
cv::Scalar meanOf(const cv::Mat& bgra, cv::Rect r) {
  return cv::mean(bgra(r));
}

// Roughness: mean absolute difference between horizontal neighbours.
double roughness(const cv::Mat& bgra) {
  cv::Mat grey;
  cv::extractChannel(bgra, grey, 1);
  // Two views of the same pixels, shifted by one column: an 80 wide picture gives 79 pairs of
  // neighbours without copying.
  cv::Mat a = grey.colRange(1, grey.cols), b = grey.colRange(0, grey.cols - 1), d;
  cv::absdiff(a, b, d);
  return cv::mean(d)[0];
}

}  // namespace

TEST(PhotoFXEngine, EachEffectDoesWhatItsNameSays) {
  const cv::Mat in = sample();
  const auto image = kit::imageFromMat(in, 2);
  // The corner starts at x = 1 to leave out the half transparent column.
  const cv::Rect all(0, 0, in.cols, in.rows), corner(1, 0, 8, 8), centre(36, 26, 8, 8);
  using Check = std::function<bool(const cv::Mat&)>;
  struct Row {
    const char* effect;
    Check holds;
  } rows[] = {
      {"Effect=FX_Normal", [&](const cv::Mat& out) { return cv::norm(out, in, cv::NORM_INF) == 0; }},
      {"Effect=FX_Skin_Soft", [&](const cv::Mat& out) { return roughness(out) < roughness(in) * 0.8; }},
      {"Effect=FX_Skin_DepthClean",
       [&](const cv::Mat& out) {
         // Measured against the plain soft effect on the same picture, so this one has to smooth
         // more, not just smooth.
         return roughness(out) < roughness(kit::matOf(*PhotoFXEngine::apply(*image, "Effect=FX_Skin_Soft")));
       }},
      {"Effect=FX_Skin_SoftWhitening",
       [&](const cv::Mat& out) {
         return meanOf(out, all)[1] > meanOf(in, all)[1] + 10 && roughness(out) < roughness(in);
       }},
      {"Effect=FX_LightColor_SweetRed",
       [&](const cv::Mat& out) { return meanOf(out, all)[2] > meanOf(out, all)[1] + 10; }},
      {"Effect=FX_LightColor_Beauty", [&](const cv::Mat& out) { return meanOf(out, all)[1] > meanOf(in, all)[1] + 5; }},
      {"Effect=FX_LOMO_Recall",
       [&](const cv::Mat& out) {
         return meanOf(out, corner)[1] < meanOf(out, centre)[1] - 20;  // the corners darker
       }},
      {"Effect=FX_Enhance_Auto",
       [&](const cv::Mat& out) {
         double lo = 0, hi = 0;
         cv::Mat green;
         cv::extractChannel(out, green, 1);
         cv::minMaxLoc(green, &lo, &hi);
         // The sample's levels lie well inside 0 to 255, so reaching both ends shows that the
         // contrast was stretched.
         return lo < 5 && hi > 250;
       }},
      {"Effect=FX_Dream_Stand",
       [&](const cv::Mat& out) {
         return meanOf(out, all)[1] > meanOf(in, all)[1] + 5 && roughness(out) < roughness(in);
       }},
  };
  for (const Row& row : rows) {
    auto made = PhotoFXEngine::apply(*image, row.effect);
    ASSERT_TRUE(made) << row.effect;
    const cv::Mat& out = kit::matOf(*made);
    ASSERT_EQ(out.size(), in.size()) << row.effect;
    // The picture was made with scale 2, and the result has to keep it along with the pixel size.
    EXPECT_EQ(made->scale(), 2) << row.effect;
    EXPECT_EQ(out.at<cv::Vec4b>(5, 0)[3], 128) << row.effect << ": alpha kept";
    EXPECT_TRUE(row.holds(out)) << row.effect;
  }
  // An unknown effect gives null, and so does a known name without its "Effect=" prefix.
  for (const char* unknown : {"Effect=FX_Unknown", "FX_Normal", ""}) {
    EXPECT_EQ(PhotoFXEngine::apply(*image, unknown), nullptr) << unknown;
  }
}

TEST(PhotoFXEngine, TheFiveRequestsAreRecordedAndClearForgets) {
  // The log is shared by the whole process, so it is emptied first; otherwise earlier calls would
  // shift the names and indexes checked below.
  SDKCallLog::shared().clear();
  PhotoFXEngine engine;
  const auto image = kit::imageFromMat(sample());
  EXPECT_TRUE(engine.setSourceImage(image, 0));
  EXPECT_TRUE(engine.setEffect("Effect=FX_Enhance_Auto"));
  EXPECT_TRUE(engine.makeEffect());
  EXPECT_TRUE(engine.getMadeImage());
  EXPECT_TRUE(engine.clearMadeImage(2));
  EXPECT_EQ(
      SDKCallLog::shared().names(),
      (std::vector<std::string>{"PhotoFXEngine.setSourceImage", "PhotoFXEngine.setEffect", "PhotoFXEngine.makeEffect",
                                "PhotoFXEngine.getMadeImage", "PhotoFXEngine.clearMadeImage"}));
  // Index 1 is the second call, setEffect. Arguments are logged as text, so the 2 given to
  // clearMadeImage appears as "2".
  EXPECT_EQ(SDKCallLog::shared().calls()[1].arguments, std::vector<std::string>{"Effect=FX_Enhance_Auto"});
  EXPECT_EQ(SDKCallLog::shared().calls()[4].arguments, std::vector<std::string>{"2"});

  // After the clear there is nothing to make; an unknown effect makes nothing either.
  EXPECT_FALSE(engine.getMadeImage());
  // Source and effect were set before the clear and are not set again, so this shows that clearing
  // drops what making needs and not just the made picture.
  EXPECT_FALSE(engine.makeEffect());
  // The source is set again so that the next failure comes from the unknown effect and not from a
  // missing picture.
  engine.setSourceImage(image, 0);
  engine.setEffect("Effect=FX_Nothing");
  EXPECT_FALSE(engine.makeEffect());
  EXPECT_FALSE(engine.getMadeImage());
}
