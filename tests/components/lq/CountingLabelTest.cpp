/*
 * Drives a label that animates a whole number towards a target, using a test clock that is
 * advanced by hand, so no real time passes. The tests watch the value between the steps, restart a
 * count midway and take the label out of its window. In each case the label must finish exactly on
 * its target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/Make.h"
#include "kit/views/Window.h"
#include "lq/views/CountingLabel.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using CountingLabelTest = lqtest::WindowTest;

std::shared_ptr<lq::CountingLabel> counter(kit::Window& window) {
  auto label = kit::make<lq::CountingLabel>();
  label->initWithFrame({0, 0, 200, 40});
  // Prints hundredths: 13107207 becomes "131072.07", the zero added because the remainder 7 is
  // below 10. The sign is written separately, since -5 / 100 is 0 and would lose the minus.
  label->setFormat([](int64_t fen) {
    const int64_t a = fen < 0 ? -fen : fen;
    return (fen < 0 ? "-" : "") + std::to_string(a / 100) + "." + (a % 100 < 10 ? "0" : "") + std::to_string(a % 100);
  });
  window.addSubview(label);
  return label;
}

TEST_F(CountingLabelTest, CountsThroughTheDurationAndEndsExactlyOnTheTarget) {
  auto label = counter(*window);
  EXPECT_EQ(label->text(), "0.00");
  label->countFromCurrentValueTo(13107207, 0.6);
  std::vector<int64_t> seen;
  // Twelve steps of 0.05 make up the full 0.6 seconds; seen[5] is the value halfway, at 0.3.
  for (int i = 0; i < 12; ++i) {
    lqtest::clock().advance(0.05);
    seen.push_back(label->currentValue());
  }
  // Every step moves towards the target and none overshoots it.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_GT(seen.front(), 0);
  EXPECT_LT(seen[5], 13107207);
  EXPECT_EQ(label->currentValue(), 13107207);
  EXPECT_EQ(label->text(), "131072.07");
  EXPECT_FALSE(label->counting());
}

TEST_F(CountingLabelTest, ANewCountStartsFromTheValueShownAndReplacesTheRunningOne) {
  auto label = counter(*window);
  label->countFromCurrentValueTo(10000, 0.6);
  lqtest::clock().advance(0.3);
  const int64_t midway = label->currentValue();
  ASSERT_GT(midway, 0);
  ASSERT_LT(midway, 10000);
  label->countFromCurrentValueTo(500, 0.6);
  // Read before the clock moves: starting a new count must not make the number jump.
  EXPECT_EQ(label->currentValue(), midway);
  lqtest::clock().advance(1);
  EXPECT_EQ(label->text(), "5.00");
  // Counting down and to the same value.
  label->countFromCurrentValueTo(500, 0.6);
  // The value is already 500, so no count is left running, even without advancing the clock.
  EXPECT_FALSE(label->counting());
  EXPECT_EQ(label->text(), "5.00");
}

TEST_F(CountingLabelTest, LeavingTheWindowStopsTheCountOnItsTarget) {
  auto label = counter(*window);
  label->countFromCurrentValueTo(12345, 0.6);
  lqtest::clock().advance(0.1);
  label->removeFromSuperview();
  EXPECT_FALSE(label->counting());
  EXPECT_EQ(label->text(), "123.45");
}

}  // namespace
