#include <gtest/gtest.h>

#include <functional>
#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"
#include "lq/images/ImagePipeline.h"
#include "photo/filters/IFImageFilter.h"
#include "photo/filters/IFPresets.h"

namespace {

using Rgb = cv::Vec3f;  // red, green, blue on 0–255

kit::ImagePtr uniform(int w, int h, Rgb c) {
  return kit::imageFromMat(cv::Mat(h, w, CV_8UC4, cv::Scalar(c[2], c[1], c[0], 255)));
}

// A map of w × h whose pixel (x, y) is f(x, y) (red, green, blue).
kit::ImagePtr map(int w, int h, const std::function<Rgb(int, int)>& f) {
  cv::Mat m(h, w, CV_8UC4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb c = f(x, y);
      m.at<cv::Vec4b>(y, x) = cv::Vec4b(cv::saturate_cast<uchar>(c[2]), cv::saturate_cast<uchar>(c[1]),
                                        cv::saturate_cast<uchar>(c[0]), 255);
    }
  }
  return kit::imageFromMat(m);
}

// Curves read along x: the identity, and a 2-D lookup whose value is its y (identity in v).
kit::ImagePtr identityCurve() {
  return map(256, 3, [](int x, int) { return Rgb(x, x, x); });
}
kit::ImagePtr identityLookup() {
  return map(256, 256, [](int, int y) { return Rgb(y, y, y); });
}
kit::ImagePtr flat(float v) {
  return map(8, 8, [v](int, int) { return Rgb(v, v, v); });
}

// The look rendered on the picture with the maps on inputs 1…, the other inputs not waited for.
cv::Mat renderLook(int index, const kit::ImagePtr& picture, const std::vector<kit::ImagePtr>& maps) {
  auto look = ifpresets::at(index)->make();
  std::vector<std::shared_ptr<lq::Picture>> sources;
  for (size_t k = 0; k < maps.size(); ++k) {
    sources.push_back(std::make_shared<lq::Picture>(maps[k]));
    sources.back()->processImage();
    sources.back()->addTarget(look, static_cast<int>(k) + 1);
  }
  for (int k = 1; k <= 5; ++k) look->disableFrameCheck(k);
  auto source = std::make_shared<lq::Picture>(picture);
  source->addTarget(look, 0);
  look->useNextFrameForImageCapture();
  source->processImage();
  auto out = look->imageFromCurrentFramebuffer();
  return out ? kit::matOf(*out) : cv::Mat();
}

Rgb centre(const cv::Mat& m) {
  const cv::Vec4b p = m.at<cv::Vec4b>(m.rows / 2, m.cols / 2);
  return {static_cast<float>(p[2]), static_cast<float>(p[1]), static_cast<float>(p[0])};
}

}  // namespace

TEST(PresetLooks, IdentityMapsReproduceThePicture) {
  const Rgb colour(40, 128, 210);
  auto picture = uniform(9, 9, colour);
  const auto curve = identityCurve(), lookup = identityLookup(), texture = flat(90);
  struct Row {
    int index;
    std::vector<kit::ImagePtr> maps;
  } rows[] = {
      {0, {}},
      {1, {texture, lookup, curve}},  // overlay lookup, then curves
      {3, {texture, lookup, curve}},
      {4, {curve, lookup}},  // vignette lookup, then curves
      {6, {curve, lookup}},
      {12, {curve, lookup}},
      {15, {curve}},
      {16, {curve, texture}},
      {17, {curve}},
  };
  for (const Row& row : rows) {
    const cv::Mat out = renderLook(row.index, picture, row.maps);
    ASSERT_FALSE(out.empty()) << "look " << row.index;
    EXPECT_LE(cv::norm(centre(out) - colour, cv::NORM_INF), 1) << "look " << row.index;
    EXPECT_EQ(out.at<cv::Vec4b>(0, 0)[3], 255) << "opaque";
  }
}

TEST(PresetLooks, CurvesAreReadPerChannelRowAndBlackAndWhiteIsGrey) {
  // Row 0 (red) inverts, row 1 (green) halves, row 2 (blue) is flat at 200.
  auto curve = map(256, 3, [](int x, int y) {
    return y == 0 ? Rgb(255 - x, 0, 0) : y == 1 ? Rgb(0, x / 2.0f, 0) : Rgb(0, 0, 200);
  });
  const Rgb got = centre(renderLook(15, uniform(5, 5, {60, 100, 20}), {curve}));
  EXPECT_NEAR(got[0], 195, 1.5);
  EXPECT_NEAR(got[1], 50, 1.5);
  EXPECT_NEAR(got[2], 200, 1.5);

  // Black and white: whatever the colour, the three channels are equal (the curve's red at luma).
  for (Rgb c : {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(10, 20, 250)}) {
    const cv::Mat out =
        renderLook(11, uniform(4, 4, c), {map(256, 3, [](int x, int) { return Rgb(x, 7, 9); }), flat(0)});
    const cv::Vec4b p = out.at<cv::Vec4b>(1, 1);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_NEAR(p[2], 0.3 * c[0] + 0.6 * c[1] + 0.1 * c[2], 1.5);
  }
}

TEST(PresetLooks, EarlybirdLooksUpBlowoutAndFinalAtThePreVignetteBlue) {
  // Identity curve, a flat grey overlay, a vignette that blacks out: at the centre (no vignette
  // weight) the colour becomes the blowout map at (0, β) and then the final map at (that, β); both
  // maps give their y, so the result is β on every channel, β being the blue before the vignette.
  const Rgb colour(51, 102, 204);
  const cv::Mat out =
      renderLook(7, uniform(9, 9, colour), {identityCurve(), flat(128), flat(0), identityLookup(), identityLookup()});
  const float o = 128;
  const Rgb mixed = (colour + Rgb(o, o, o)) * 0.5f;
  const float beta = -0.091f * mixed[0] - 0.1774f * mixed[1] + 1.2658f * mixed[2];
  const Rgb got = centre(out);
  for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], beta, 2.5) << "channel " << ch;
  EXPECT_GT(std::abs(beta - 128), 20) << "β differs from the middle row";
}
