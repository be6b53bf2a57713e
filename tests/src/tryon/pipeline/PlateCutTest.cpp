// The plate finder's cut gives OpenCV's GrabCut labels (one round, from a mask) on small nail
// regions like those it cuts, and on the masks that stretch its parts: nearly flat colours, a side
// with fewer colours than a model has components, unknown pixels with no unknown neighbour. (Where
// several cuts cost exactly the same, as on a picture of one flat colour, the two may choose
// different ones: a photograph's noise leaves no such ties.)
#include <gtest/gtest.h>

#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>

#include "tryon/pipeline/VZPlateCut.h"

namespace {

struct Region {
  cv::Mat bgr, mask;
};

// A nail on a finger at the plate finder's working scale: a predicted nail (the seed, somewhat off
// the drawn one), its core sure, the pixels near it on the hand unknown, the rest sure background.
Region nailRegion(uint32_t seed, double noise) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  const int w = 16 + int(u(rng) * 18), h = 18 + int(u(rng) * 18);
  const cv::Vec3d skin(120 + 60 * u(rng), 140 + 60 * u(rng), 180 + 60 * u(rng));
  const cv::Vec3d nail(skin[0] + 40 * (u(rng) - 0.3), skin[1] + 30 * (u(rng) - 0.3), skin[2] + 20 * (u(rng) - 0.5));
  const cv::Vec3d background(60 * u(rng), 60 * u(rng), 100 * u(rng));
  std::normal_distribution<double> grain(0, noise);
  const double cx = w / 2.0 + 2 * (u(rng) - 0.5), cy = h / 2.0 + 2 * (u(rng) - 0.5);
  const double a = w * (0.25 + 0.08 * u(rng)), b = h * (0.3 + 0.1 * u(rng));
  const double dx = 2 * (u(rng) - 0.5), dy = 2 * (u(rng) - 0.5), edge = w * (0.05 + 0.2 * u(rng));
  Region r{cv::Mat(h, w, CV_8UC3), cv::Mat()};
  cv::Mat hand(h, w, CV_8UC1), predicted(h, w, CV_8UC1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double ex = (x - cx - dx) / (0.95 * a), ey = (y - cy - dy) / (0.95 * b);
      const bool onHand = x >= edge && x < w - edge / 2;
      const cv::Vec3d c = !onHand ? background : ex * ex + ey * ey < 1 ? nail : skin;
      for (int k = 0; k < 3; ++k) r.bgr.at<cv::Vec3b>(y, x)[k] = cv::saturate_cast<uchar>(c[k] + grain(rng));
      hand.at<uchar>(y, x) = onHand ? 255 : 0;
      const double sx = (x - cx) / a, sy = (y - cy) / b;
      predicted.at<uchar>(y, x) = sx * sx + sy * sy < 1 ? 255 : 0;
    }
  auto disc = [](double radius) {
    const int d = 2 * cvRound(radius) + 1;
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, {d, d});
  };
  cv::Mat near, core;
  cv::dilate(predicted, near, disc(a));
  cv::erode(predicted, core, disc(a / 2));
  r.mask = cv::Mat(h, w, CV_8UC1, cv::Scalar(cv::GC_BGD));
  r.mask.setTo(cv::GC_PR_BGD, near & hand);
  r.mask.setTo(cv::GC_PR_FGD, predicted);
  r.mask.setTo(cv::GC_FGD, core);
  return r;
}

// Both cuts from the same generator state: the same outcome, the same labels, the generator moved
// on alike.
void expectSameCut(const Region& r, const std::string& name) {
  constexpr uint64_t kState = 0x9E3779B97F4A7C15ull;
  cv::Mat theirs = r.mask.clone(), ours = r.mask.clone(), bgdModel, fgdModel;
  cv::theRNG().state = kState;
  bool theyCut = true;
  try {
    cv::grabCut(r.bgr, theirs, cv::Rect(), bgdModel, fgdModel, 1, cv::GC_INIT_WITH_MASK);
  } catch (const cv::Exception&) {
    theyCut = false;
  }
  const uint64_t after = cv::theRNG().state;
  cv::theRNG().state = kState;
  const bool weCut = VZPlateCut::cutOnce(r.bgr, ours);
  ASSERT_EQ(weCut, theyCut) << name;
  if (!theyCut) {
    EXPECT_EQ(cv::countNonZero(ours != r.mask), 0) << name << ": the mask is left as it was";
    return;
  }
  EXPECT_EQ(cv::theRNG().state, after) << name;
  EXPECT_EQ(cv::countNonZero(ours != theirs), 0) << name;
}

TEST(PlateCut, GivesGrabCutsLabelsOnNailRegions) {
  // Camera noise of one to seven levels, and nearly none (flat colours: singular covariances).
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    const double noise = seed % 4 == 0 ? 0.2 : 1 + 6 * ((seed * 37) % 100) / 100.0;
    expectSameCut(nailRegion(seed, noise), "region " + std::to_string(seed));
  }
}

TEST(PlateCut, GivesGrabCutsLabelsOnMasksAtTheEdges) {
  struct Case {
    const char* name;
    Region region;
  };
  std::vector<Case> cases;
  {
    Region r = nailRegion(7, 3);  // nothing left to label
    r.mask.setTo(cv::GC_BGD, r.mask == cv::GC_PR_BGD);
    r.mask.setTo(cv::GC_FGD, r.mask == cv::GC_PR_FGD);
    cases.push_back({"no unknown pixel", r});
  }
  {
    Region r = nailRegion(8, 3);  // every pixel unknown but one on each side
    r.mask.setTo(cv::GC_PR_BGD);
    r.mask.at<uchar>(0, 0) = cv::GC_BGD;
    r.mask.at<uchar>(r.mask.rows / 2, r.mask.cols / 2) = cv::GC_FGD;
    cases.push_back({"nearly all unknown", r});
  }
  {
    Region r = nailRegion(9, 3);  // three foreground pixels: a model of three components
    r.mask.setTo(cv::GC_BGD);
    r.mask.setTo(cv::GC_PR_BGD, nailRegion(9, 3).mask != cv::GC_BGD);
    for (int i = 0; i < 3; ++i) r.mask.at<uchar>(r.mask.rows / 2, r.mask.cols / 2 + i) = cv::GC_FGD;
    cases.push_back({"three foreground pixels", r});
  }
  {
    Region r = nailRegion(10, 4);  // unknown pixels on a checkerboard: no two of them neighbours
    for (int y = 0; y < r.mask.rows; ++y)
      for (int x = 0; x < r.mask.cols; ++x) {
        const bool unknown = (x + y) % 2 == 1 && y % 2 == 0, left = x < r.mask.cols / 2;
        r.mask.at<uchar>(y, x) = unknown ? (left ? cv::GC_PR_FGD : cv::GC_PR_BGD) : (left ? cv::GC_BGD : cv::GC_FGD);
      }
    cases.push_back({"unknown pixels apart", r});
  }
  {
    Region r = nailRegion(11, 3);  // no background at all: GrabCut cannot start
    r.mask.setTo(cv::GC_PR_FGD);
    r.mask.at<uchar>(3, 3) = cv::GC_FGD;
    cases.push_back({"no background", r});
  }
  for (const auto& c : cases) expectSameCut(c.region, c.name);
}

}  // namespace
