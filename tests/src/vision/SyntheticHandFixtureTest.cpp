/*
 * Tests the generator of synthetic hand pictures, so that detector tests can rely on its frames
 * and on the truth recorded with them. Each test fills Params, calls generate and compares the
 * frame, the mask and the finger records with one another. The mask serves as the geometric truth,
 * and positions are probed a few pixels to either side of an expected edge. Seeds are fixed, so a
 * failure can be repeated from the seed in its trace.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <opencv2/imgproc.hpp>

#include "support/SyntheticHand.h"

namespace {

using lqtest::SyntheticHand;

constexpr double kPi = 3.14159265358979323846;

struct FrameSize {
  int width, height, padding;
};
// The tests that pick a size by seed % 3 reach the first three rows; the last, with an odd padding
// of 3 pixels, is used by the stride test, which walks the whole table.
const FrameSize kSizes[] = {{1280, 720, 0}, {1440, 1080, 16}, {1920, 1080, 64}, {1280, 720, 3}};

SyntheticHand::Params params(const FrameSize& size, uint32_t seed) {
  SyntheticHand::Params p;
  p.width = size.width;
  p.height = size.height;
  p.rowPaddingPixels = size.padding;
  p.seed = seed;
  return p;
}

// Rounds to the nearest pixel and returns false outside the picture, so a probe beyond a fingertip
// may fall off the frame. The bounds check has to come before at(), which does no checking in
// release builds. A partly covered edge pixel, below 255, does not count.
bool covered(const SyntheticHand& h, cv::Point2d p) {
  cv::Point q(int(std::lround(p.x)), int(std::lround(p.y)));
  return q.inside(cv::Rect(0, 0, h.mask.cols, h.mask.rows)) && h.mask.at<uchar>(q) == 255;
}

// Image y grows downwards, so a growing angle turns clockwise on the screen.
double directionDeg(const SyntheticHand::Finger& f) {
  return std::atan2(f.tip.y - f.base.y, f.tip.x - f.base.x) * 180 / kPi;
}

TEST(SyntheticHand, FramesAreViewsWithTheAskedStrideAndPaddedRows) {
  for (const auto& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " pad " << size.padding);
    auto h = SyntheticHand::generate(params(size, 7));
    ASSERT_EQ(h.frame.type(), CV_8UC4);
    ASSERT_EQ(h.frame.cols, size.width);
    ASSERT_EQ(h.frame.rows, size.height);
    // The step is in bytes at four per pixel: 1280 pixels with 3 of padding give 1283 * 4 = 5132.
    EXPECT_EQ(h.frame.step[0], size_t(size.width + size.padding) * 4);
    EXPECT_EQ(h.frame.isContinuous(), size.padding == 0);
    EXPECT_EQ(h.mask.size(), h.frame.size());
    const cv::Vec4b pad = SyntheticHand::paddingPixel(h);
    cv::Mat alpha;
    cv::extractChannel(h.frame, alpha, 3);
    // The comparison yields 255 where alpha is opaque, so the subtraction leaves the number of
    // pixels that are not.
    const int badAlpha = int(alpha.total()) - cv::countNonZero(alpha == 255);
    int badPadding = 0;
    for (int y = 0; y < h.frame.rows; ++y) {
      const auto* row = h.frame.ptr<cv::Vec4b>(y);
      // Reads past the last column of the view on purpose. This stays within the buffer because
      // the frame is a view of wider rows, the last row included.
      for (int x = h.frame.cols; x < h.frame.cols + size.padding; ++x) badPadding += row[x] != pad;
    }
    EXPECT_EQ(badAlpha, 0);
    EXPECT_EQ(badPadding, 0);
  }
}

TEST(SyntheticHand, SkinLiesInsideTheBandAndBackgroundOutsideEvenWhenShaded) {
  for (double shading : {0.0, 0.2}) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " shading " << shading);
      auto p = params(kSizes[seed % 3], seed);
      p.shading = shading;
      p.secondBlob = seed % 2 == 0;
      auto h = SyntheticHand::generate(p);
      cv::Mat bgr, ycrcb, inside, outside;
      cv::cvtColor(h.frame, bgr, cv::COLOR_BGRA2BGR);
      cv::cvtColor(bgr, ycrcb, cv::COLOR_BGR2YCrCb);
      // Leave out the anti-aliased edge, where skin and background mix.
      cv::erode(h.mask, inside, cv::Mat());
      cv::dilate(h.mask, outside, cv::Mat());
      cv::Mat band, background;
      // OpenCV orders the channels Y, Cr, Cb, and both bounds are inclusive. Brightness is left
      // free; Cr must lie in 135 to 165 and Cb in 95 to 125, which is why shading may not push
      // skin out of the band.
      cv::inRange(ycrcb, cv::Scalar(0, 135, 95), cv::Scalar(255, 165, 125), band);
      cv::bitwise_not(outside, background);
      const int skinPixels = cv::countNonZero(inside);
      const int skinOut = skinPixels - cv::countNonZero(inside & band);
      const int backgroundIn = cv::countNonZero(background & band);
      // Guards the next check: with an empty mask no skin pixel could lie outside the band and the
      // test would pass for nothing. At 1280 x 720 the hand must fill more than 36864 pixels.
      EXPECT_GT(skinPixels, 0.04 * ycrcb.total());
      EXPECT_EQ(skinOut, 0);
      EXPECT_EQ(backgroundIn, 0);
    }
  }
}

TEST(SyntheticHand, TipsEndTheFingersAndBasesSitOnTheHand) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    auto h = SyntheticHand::generate(params(kSizes[seed % 3], seed));
    ASSERT_EQ(h.fingers.size(), 5u);
    EXPECT_TRUE(covered(h, h.palmCenter));
    for (size_t i = 0; i < h.fingers.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " finger " << i);
      const auto& f = h.fingers[i];
      const cv::Point2d dir = (f.tip - f.base) / cv::norm(f.tip - f.base);
      // The finger's direction turned by a quarter, used below to step from its axis to either
      // side.
      const cv::Point2d across(-dir.y, dir.x);
      EXPECT_NEAR(cv::norm(f.tip - f.base), f.length, 1e-9);
      // Two pixels to each side of the tip leave room for rounding and the soft edge, yet still
      // pin the tip's position along the finger.
      EXPECT_TRUE(covered(h, f.tip - 2 * dir));
      EXPECT_FALSE(covered(h, f.tip + 2 * dir));
      EXPECT_TRUE(covered(h, f.base));
      // One width behind the tip the finger is as wide as its record says.
      const cv::Point2d nail = f.tip - f.width * dir;
      EXPECT_TRUE(covered(h, nail + (f.width / 2 - 2) * across));
      EXPECT_TRUE(covered(h, nail - (f.width / 2 - 2) * across));
      EXPECT_FALSE(covered(h, nail + (f.width / 2 + 2) * across));
      EXPECT_FALSE(covered(h, nail - (f.width / 2 + 2) * across));
      // The recorded angle must be what nailAngle gives for the exact tip and base, since the
      // detector's output is compared with it.
      EXPECT_DOUBLE_EQ(f.angle, SyntheticHand::nailAngle(f.tip, f.base));
    }
  }
}

TEST(SyntheticHand, NailAngleFollowsTheDetectorsConvention) {
  // The tip stays at (10, 10). A base straight below gives 0, one to the right 90 and one to the
  // left -90, as atan2(dx, dy) from tip to base does. For (11, 20) that is atan(1 / 10) = 5.7106
  // degrees. Coinciding points give 0.
  struct Row {
    cv::Point2d base;
    double angle;
  } rows[] = {{{10, 20}, 0},  {{10, 0}, 180}, {{20, 10}, 90}, {{0, 10}, -90}, {{20, 20}, 45},
              {{0, 20}, -45}, {{0, 0}, -135}, {{20, 0}, 135}, {{10, 10}, 0},  {{11, 20}, 5.7106}};
  for (const auto& r : rows) {
    EXPECT_NEAR(SyntheticHand::nailAngle({10, 10}, r.base), r.angle, 1e-3) << r.base;
  }
}

TEST(SyntheticHand, ShapesStayWithinTheirRangesAndTheHandEntersFromTheRightOnly) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const auto& size = kSizes[seed % 3];
    SCOPED_TRACE(testing::Message() << "seed " << seed << " " << size.width << "x" << size.height);
    auto h = SyntheticHand::generate(params(size, seed));
    EXPECT_EQ(h.orientation, SyntheticHand::kEntersFromRight);
    const double pw = h.palmWidth;
    EXPECT_GE(pw, 0.22 * size.height);
    EXPECT_LE(pw, 0.35 * size.height);
    for (const auto& f : h.fingers) {
      EXPECT_GE(f.length, 0.7 * pw);
      EXPECT_LE(f.length, 1.1 * pw);
      EXPECT_GE(f.width, 0.17 * pw);
      EXPECT_LE(f.width, 0.25 * pw);
    }
    // Thumb, index, middle, ring, little: each turned from the next by the drawn gap.
    std::vector<double> gaps;
    for (size_t i = 0; i + 1 < h.fingers.size(); ++i) {
      // remainder brings the difference into -180 to 180, so directions of 170 and -170 degrees
      // differ by -20 and not by 340. A hand with its thumb down is mirrored, which flips the sign
      // of each gap.
      double d = std::remainder(directionDeg(h.fingers[i]) - directionDeg(h.fingers[i + 1]), 360.0);
      gaps.push_back(h.thumbDown ? -d : d);
    }
    // The gap from thumb to index has a wider range of its own, so it is checked apart from the
    // other three.
    EXPECT_GE(gaps[0], 35 - 1e-9);
    EXPECT_LE(gaps[0], 60 + 1e-9);
    for (size_t i = 1; i < gaps.size(); ++i) {
      EXPECT_GE(gaps[i], 8 - 1e-9);
      EXPECT_LE(gaps[i], 25 + 1e-9);
    }
    // The arm leaves through the right border; the detector's border strips elsewhere stay clear.
    const int strip = 15;
    EXPECT_GT(cv::countNonZero(h.mask.col(size.width - 1)), 0);
    EXPECT_EQ(cv::countNonZero(h.mask.colRange(0, strip)), 0);
    EXPECT_EQ(cv::countNonZero(h.mask.rowRange(0, strip)), 0);
    EXPECT_EQ(cv::countNonZero(h.mask.rowRange(size.height - strip, size.height)), 0);
  }
}

TEST(SyntheticHand, SameSeedSamePicture) {
  auto p = params(kSizes[0], 11);
  p.noiseSigma = 5;
  p.blurSigma = 1;
  p.shading = 0.1;
  p.secondBlob = true;
  auto a = SyntheticHand::generate(p), b = SyntheticHand::generate(p);
  // NORM_INF is the largest difference of any channel value, so 0 means identical pictures, noise
  // included.
  EXPECT_EQ(cv::norm(a.frame, b.frame, cv::NORM_INF), 0);
  p.seed = 12;
  auto c = SyntheticHand::generate(p);
  EXPECT_GT(cv::norm(a.frame, c.frame, cv::NORM_INF), 0);
}

TEST(SyntheticHand, NoiseBlurAndShadingActAsAsked) {
  auto p = params(kSizes[0], 3);
  const auto plain = SyntheticHand::generate(p);
  // A background patch near the middle of the left border, far from the hand.
  const cv::Rect patch(2, p.height / 2 - 10, 12, 20);
  auto spread = [&](const SyntheticHand& h) {
    cv::Scalar mean, stddev;
    cv::meanStdDev(h.frame(patch), mean, stddev);
    // Channel 1 is green; one channel is enough to measure the noise.
    return stddev[1];
  };
  EXPECT_LT(spread(plain), 0.6);

  p.noiseSigma = 8;
  // The patch has 12 * 20 = 240 pixels, which estimate a deviation of 8 to within about 0.4, hence
  // the tolerance of 1.
  EXPECT_NEAR(spread(SyntheticHand::generate(p)), 8, 1);

  p.noiseSigma = 0;
  p.blurSigma = 2;
  const auto blurred = SyntheticHand::generate(p);
  const auto& f = plain.fingers[2];
  const cv::Point2d dir = (f.tip - f.base) / f.length;
  // Two pixels past the middle finger's tip lies pure background in the sharp picture; a blur of
  // sigma 2 must carry skin colour that far.
  const cv::Point justBeyond(f.tip + 2 * dir);
  EXPECT_EQ(plain.frame.at<cv::Vec4b>(justBeyond)[1], plain.backgroundBgr[1]);
  EXPECT_NE(blurred.frame.at<cv::Vec4b>(justBeyond)[1], plain.backgroundBgr[1]);

  // A linear ramp peaks in opposite corners: brightest over darkest is (1 + s) / (1 - s).
  p.blurSigma = 0;
  p.shading = 0.2;
  const auto shaded = SyntheticHand::generate(p);
  double lo = 1e9, hi = 0;
  for (cv::Point corner :
       {cv::Point(0, 0), cv::Point(p.width - 1, 0), cv::Point(0, p.height - 1), cv::Point(p.width - 1, p.height - 1)}) {
    const auto px = shaded.frame.at<cv::Vec4b>(corner);
    // A corner under the arm has skin colour and would spoil the ratio. The expected 1.2 / 0.8 =
    // 1.5 still needs both extreme corners of the ramp to be clear.
    if (shaded.mask.at<uchar>(corner)) continue;
    const double sum = double(px[0]) + px[1] + px[2];
    lo = std::min(lo, sum);
    hi = std::max(hi, sum);
  }
  EXPECT_NEAR(hi / lo, 1.2 / 0.8, 0.03);
}

TEST(SyntheticHand, SecondBlobIsSeparateAndFramesWithoutAHandHaveNoFingers) {
  struct Row {
    bool hand, blob;
    int components;
    int orientation;
  } rows[] = {{true, true, 2, SyntheticHand::kEntersFromRight},
              {false, true, 1, SyntheticHand::kTouchesNoBorder},
              {false, false, 0, SyntheticHand::kNoOutline}};
  for (const auto& r : rows) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "hand " << r.hand << " blob " << r.blob << " seed " << seed);
      auto p = params(kSizes[seed % 3], seed);
      p.hand = r.hand;
      p.secondBlob = r.blob;
      auto h = SyntheticHand::generate(p);
      cv::Mat labels;
      // connectedComponents counts the background as label 0, so one is taken off.
      EXPECT_EQ(cv::connectedComponents(h.mask, labels) - 1, r.components);
      EXPECT_EQ(h.orientation, r.orientation);
      EXPECT_EQ(h.fingers.size(), r.hand ? 5u : 0u);
      EXPECT_EQ(h.hasBlob, r.blob);
      if (r.blob) {
        EXPECT_TRUE(covered(h, h.blob.center));
        EXPECT_EQ(cv::countNonZero(h.mask.colRange(0, 15)) + cv::countNonZero(h.mask.rowRange(0, 15)), 0);
      }
      if (r.hand && r.blob) {
        const cv::Point c(h.blob.center), palm(h.palmCenter);
        // Two components alone would not show which is which; different labels at the two centres
        // prove that the blob does not touch the hand.
        EXPECT_NE(labels.at<int>(c), labels.at<int>(palm));
      }
    }
  }
}

}  // namespace
