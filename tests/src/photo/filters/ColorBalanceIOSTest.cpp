#include "photo/filters/ColorBalanceIOS.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"

namespace {

// A picture of one colour, given as red, green, blue.
kit::ImagePtr plain(int w, int h, int r, int g, int b, double scale = 1) {
  return kit::imageFromMat(
      cv::Mat(h * static_cast<int>(scale), w * static_cast<int>(scale), CV_8UC4, cv::Scalar(b, g, r, 255)), scale);
}

// Red, green, blue of the picture's top-left pixel.
cv::Vec3i rgb(const kit::ImagePtr& image) {
  const cv::Vec4b p = kit::matOf(*image).at<cv::Vec4b>(0, 0);
  return {p[2], p[1], p[0]};
}

std::shared_ptr<ColorBalanceIOS> wrapper() {
  auto w = kit::make<ColorBalanceIOS>();
  w->init();
  return w;
}

}  // namespace

TEST(ColorBalanceIOS, MatricesAreOneRowPerPointInRGBOrder) {
  auto m = ColorBalanceIOS::CVMat(*plain(3, 2, 10, 20, 30, 2));
  EXPECT_EQ(m.rows, 2);
  EXPECT_EQ(m.cols, 3);
  EXPECT_EQ(m.type(), CV_8UC4);
  EXPECT_EQ(m.at<cv::Vec4b>(1, 2)[0], 10) << "red first";
  EXPECT_EQ(m.at<cv::Vec4b>(1, 2)[2], 30);
  auto back = ColorBalanceIOS::UIImageFromCVMat(m);
  EXPECT_EQ(back->scale(), 1);
  EXPECT_EQ(rgb(back), cv::Vec3i(10, 20, 30));
  EXPECT_EQ(kit::matOf(*back).at<cv::Vec4b>(0, 0)[3], 255);
  cv::Mat grey(1, 1, CV_8UC1, cv::Scalar(77));
  EXPECT_EQ(rgb(ColorBalanceIOS::UIImageFromCVMat(grey)), cv::Vec3i(77, 77, 77));
}

TEST(ColorBalanceIOS, AdjustmentsAndTheirEdges) {
  auto cb = wrapper();
  EXPECT_EQ(cb->getColorBalanceImageWithValue(10), nullptr) << "no source yet";
  EXPECT_EQ(cb->getRevertImage(), nullptr);
  auto other = plain(2, 2, 100, 100, 100);
  EXPECT_EQ(rgb(cb->getImageWithSameConfig(other)), cv::Vec3i(100, 100, 100)) << "no adjustment yet";

  auto grey = plain(4, 4, 100, 100, 100);
  cb->setColorBalanceImage(grey);
  // Value 0 changes nothing, whatever the weights.
  for (auto weights : {cv::Vec3d(0, 0, 0), cv::Vec3d(1, 1, 2), cv::Vec3d(-1, 3, 0.5)}) {
    EXPECT_EQ(rgb(cb->getColorBalanceImageWithValue(0, weights[0], weights[1], weights[2])), cv::Vec3i(100, 100, 100));
  }
  EXPECT_EQ(rgb(cb->getColorBalanceImageWithValue(0)), cv::Vec3i(100, 100, 100));

  // The whitening of the beautify page (value 25·v, red v, green v, blue 2·v) raises red most.
  const double v = 0.4;
  const cv::Vec3i whitened = rgb(cb->getColorBalanceImageWithValue(25 * v, v, v, 2 * v));
  EXPECT_GT(whitened[0], whitened[2]);
  EXPECT_GT(whitened[2], 100);
  EXPECT_EQ(whitened[1], whitened[2]);

  // The same lookups on another picture, the source kept for the next adjustment.
  auto bright = plain(3, 3, 180, 180, 180);
  const cv::Vec3i same = rgb(cb->getImageWithSameConfig(bright));
  EXPECT_GT(same[0], 180);
  EXPECT_EQ(rgb(cb->getColorBalanceImageWithValue(25 * v, v, v, 2 * v)), whitened);
  EXPECT_EQ(rgb(cb->getRevertImage()), cv::Vec3i(100, 100, 100));

  // "Blue" 1 at value 20 acts on the first byte (red): a full red stays clamped at 255, a grey
  // has its red raised more than its blue.
  auto red = wrapper();
  red->setColorBalanceImage(plain(1, 1, 255, 0, 0));
  EXPECT_EQ(rgb(red->getColorBalanceImageWithValue(20, 0, 0, 1))[0], 255);
  red->setColorBalanceImage(grey);
  const cv::Vec3i g = rgb(red->getColorBalanceImageWithValue(20, 0, 0, 1));
  EXPECT_GT(g[0] - 100, g[2] - 100);
}
