/*
 * Runs a 256-level ramp through the colour balance engine and compares single output levels with
 * fixed numbers, so each expectation reads one entry of a per-channel lookup. The tests follow the
 * engine's state: a source is set, a balance call prepares the transfer and renders, and a revert
 * returns the settings to their reset values and hands back the source. Pixels are in blue, green,
 * red order, so channel 0 is blue and channel 2 is red.
 */
#include "photo/filters/ColorBalanceClass.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

namespace {

// A one-row picture holding every level 0…255 in all three channels.
cv::Mat allLevels() {
  cv::Mat m(1, 256, CV_8UC3);
  for (int i = 0; i < 256; ++i) m.at<cv::Vec3b>(0, i) = cv::Vec3b(i, i, i);
  return m;
}

}  // namespace

TEST(ColorBalanceClass, OneValueLookupsAtTheSampleLevels) {
  struct Row {
    double value;
    std::array<int, 5> redGreen, blue;
  };
  // Column i of the ramp holds level i, so a level doubles as the column to read.
  const int levels[5] = {0, 64, 128, 200, 255};
  // Fractions are dropped: with the mid-level factor 1.785 used in the next test, 128 + 20 · 1.785
  // = 163.7 gives 163. Blue moves by 30 instead of 20, hence 128 + 53.55 = 181.
  for (const Row& row : {Row{20, {0, 70, 163, 235, 255}, {0, 73, 181, 252, 255}},
                         Row{-20, {0, 57, 92, 163, 219}, {0, 54, 74, 146, 201}}}) {
    ColorBalanceClass engine;
    engine.setSourceMat(allLevels());
    cv::Mat out;
    engine.balancedImage(out, row.value);
    ASSERT_EQ(out.type(), CV_8UC3);
    for (int k = 0; k < 5; ++k) {
      auto px = out.at<cv::Vec3b>(0, levels[k]);
      EXPECT_EQ(px[2], row.redGreen[k]) << "value " << row.value << " level " << levels[k] << " channel 2";
      EXPECT_EQ(px[1], row.redGreen[k]) << "value " << row.value << " level " << levels[k] << " channel 1";
      EXPECT_EQ(px[0], row.blue[k]) << "value " << row.value << " level " << levels[k] << " channel 0";
    }
    // Levels up to 53 must stay put for both signs of the value.
    for (int i = 0; i <= 53; ++i) {
      EXPECT_EQ(out.at<cv::Vec3b>(0, i), cv::Vec3b(i, i, i)) << "shadows move at level " << i;
    }
  }
}

TEST(ColorBalanceClass, WeightsActPerAxisAndZeroIsIdentity) {
  ColorBalanceClass engine;
  cv::Mat source = allLevels();
  engine.setSourceMat(source);
  cv::Mat out;
  engine.balancedImageRGB(out, 0, 1, -1, 2);
  EXPECT_EQ(cv::norm(out, source, cv::NORM_INF), 0) << "value 0 is the identity whatever the weights";

  // Weight −2 on the blue axis cancels it; weight 0 on red leaves the plain amount.
  engine.balancedImageRGB(out, 20, 0, 2, -2);
  EXPECT_EQ(out.at<cv::Vec3b>(0, 128)[2], 163);
  EXPECT_EQ(out.at<cv::Vec3b>(0, 128)[1], 199) << "128 + 40 · 1.785 = 199.4";
  EXPECT_EQ(out.at<cv::Vec3b>(0, 128)[0], 128);
  EXPECT_FALSE(engine.balanceParams().preserveLuminosity);

  // After a revert the settings are the reset ones and the output is the source itself.
  cv::Mat reverted;
  engine.revertToSource(reverted);
  // Equal data pointers mean that the revert shares the source's pixels instead of copying them.
  EXPECT_EQ(reverted.data, source.data);
  EXPECT_TRUE(engine.balanceParams().preserveLuminosity);
  // The revert also discards the prepared transfer, and the next balance call builds it again,
  // even for value 0.
  EXPECT_FALSE(engine.transferReady());
  engine.balancedImage(out, 0);
  EXPECT_EQ(cv::norm(out, source, cv::NORM_INF), 0);
  EXPECT_TRUE(engine.transferReady());
}

TEST(ColorBalanceClass, SourceChannelsAndOtherPictures) {
  ColorBalanceClass engine;
  cv::Mat three = allLevels();
  engine.setSourceMat(three);
  EXPECT_EQ(engine.sourceMat().data, three.data) << "a 3-channel source is used without copying";

  cv::Mat four(2, 3, CV_8UC4, cv::Scalar(10, 120, 200, 77));
  engine.setSourceMat(four);
  ASSERT_EQ(engine.sourceMat().type(), CV_8UC3);
  EXPECT_EQ(engine.sourceMat().at<cv::Vec3b>(1, 2), cv::Vec3b(10, 120, 200)) << "order kept, fourth dropped";

  // Another picture through the same lookups; the source stays.
  cv::Mat out;
  engine.balancedImage(out, 20);
  EXPECT_EQ(out.size(), cv::Size(3, 2));
  cv::Mat other(1, 1, CV_8UC3, cv::Scalar(128, 128, 64));
  cv::Mat mapped;
  engine.applySameConfig(other, mapped);
  // Agrees with the value 20 row of the first test: blue 128 → 181, green 128 → 163, red 64 → 70.
  EXPECT_EQ(mapped.at<cv::Vec3b>(0, 0), cv::Vec3b(181, 163, 70));
  EXPECT_EQ(engine.sourceMat().cols, 3);

  ColorBalanceClass empty;
  // Here out still holds the 3 × 2 result from above, so the check also shows that an old result
  // is cleared.
  empty.balancedImage(out, 20);
  EXPECT_TRUE(out.empty()) << "an empty source gives an empty result";
}
