/*
 * Checks the five-point smoothing of KM2DNailBridge by feeding it still and shifted fingertips and
 * comparing what comes back. A new bridge returns its first points unchanged, and later calls pull
 * the result towards the input with a lag. That state stays in the bridge between calls, so the
 * tests prime a bridge with the resting points before they apply a step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vision/KM2DNailBridge.h"

namespace {

// dx moves the first point alone, so the other four act as a control that must stay put during a
// step.
std::vector<kit::Point> fivePoints(double dx = 0) {
  return {{100.25 + dx, 200}, {150, 210}, {200, 205}, {250, 215}, {300, 230.5}};
}

std::shared_ptr<KM2DNailBridge> newBridge() {
  auto bridge = kit::make<KM2DNailBridge>();
  bridge->init();
  return bridge;
}

TEST(VisionSmoother, FirstCallAndRepeatsReturnTheInput) {
  auto bridge = newBridge();
  // The first call must match bit for bit; the repeats below pass through the filter arithmetic
  // and need a tolerance.
  EXPECT_EQ(bridge->setAndGetNailWithCoord(fivePoints(), 1e-8), fivePoints());
  for (int i = 0; i < 5; ++i) {
    const auto out = bridge->setAndGetNailWithCoord(fivePoints(), 1e-8);
    for (size_t k = 0; k < 5; ++k) {
      EXPECT_NEAR(out[k].x, fivePoints()[k].x, 1e-3);
      EXPECT_NEAR(out[k].y, fivePoints()[k].y, 1e-3);
    }
  }
  // Six points in, five smoothed out.
  auto six = fivePoints();
  six.push_back({1, 1});
  EXPECT_EQ(bridge->setAndGetNailWithCoord(six, 1e-8).size(), 5u);
}

TEST(VisionSmoother, AStepOf10PixelsLagsOvershootsAndSettles) {
  auto bridge = newBridge();
  // Ten still calls let the filters settle, so the step below starts from rest.
  for (int i = 0; i < 10; ++i) bridge->setAndGetNailWithCoord(fivePoints(), 1e-8);
  std::vector<double> xs;
  for (int i = 0; i < 300; ++i) xs.push_back(bridge->setAndGetNailWithCoord(fivePoints(10), 1e-8)[0].x - 100.25);
  EXPECT_GT(xs[0], 0.5);
  EXPECT_LT(xs[0], 9.5);  // part of the way on the first call
  const double peak = *std::max_element(xs.begin(), xs.end());
  EXPECT_GT(peak, 10.05);  // it passes the new position
  // The constant-acceleration model with almost no process noise rings for a while, then settles.
  for (size_t i = 250; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 10, 0.02) << i;
  // The other fingers did not move.
  const auto out = bridge->setAndGetNailWithCoord(fivePoints(10), 1e-8);
  EXPECT_NEAR(out[1].x, 150, 1e-3);
}

TEST(VisionSmoother, FiltersBelongToTheirBridge) {
  auto first = newBridge();
  for (int i = 0; i < 5; ++i) first->setAndGetNailWithCoord(fivePoints(), 1e-8);
  // A screen opened later starts afresh: its first call is returned unchanged.
  auto second = newBridge();
  EXPECT_EQ(second->setAndGetNailWithCoord(fivePoints(40), 1e-8), fivePoints(40));
  const auto moved = first->setAndGetNailWithCoord(fivePoints(40), 1e-8);
  // A filter that restarted here would return 140.25; the bound of 139.25 proves that the first
  // bridge kept its own history.
  EXPECT_LT(moved[0].x, 100.25 + 40 - 1);
  first->reset();
  EXPECT_EQ(first->setAndGetNailWithCoord(fivePoints(-7), 1e-8), fivePoints(-7));
}

TEST(VisionSmoother, OneFilterRestartedReturnsItsPointWhileTheOthersGoOnSmoothing) {
  auto bridge = newBridge();
  for (int i = 0; i < 10; ++i) bridge->setAndGetNailWithCoord(fivePoints(), 1e-8);
  bridge->restartFinger(0);
  auto moved = fivePoints(40);
  // The second point steps by 40 too, so a restarted and a running filter meet the same jump in
  // one call.
  moved[1].x += 40;
  const auto out = bridge->setAndGetNailWithCoord(moved, 1e-8);
  EXPECT_EQ(out[0], moved[0]);
  EXPECT_LT(out[1].x, moved[1].x - 1) << "the second filter still lags behind its step";
}

TEST(VisionSmoother, OnlyTheFirstDelayCounts) {
  auto a = newBridge(), b = newBridge();
  a->setAndGetNailWithCoord(fivePoints(), 1e-8);
  b->setAndGetNailWithCoord(fivePoints(), 1e-8);
  for (int i = 0; i < 5; ++i) {
    const auto ra = a->setAndGetNailWithCoord(fivePoints(10), 1e-8);
    const auto rb = b->setAndGetNailWithCoord(fivePoints(10), 5.0);
    // Exact equality although the delays are 1e-8 and 5.0: a later delay must not enter the
    // arithmetic at all.
    EXPECT_EQ(ra, rb);
  }
}

}  // namespace
