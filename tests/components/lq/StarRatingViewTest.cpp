/*
 * Checks how a star row turns a score between 0 and 1 into the width of its lit stars, and touches
 * into a score. The lit stars lie in a foreground view that is cut off at its width, which is
 * worked out during layout. The delegate hears clamped values, and only when the score changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/core/Make.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "lq/views/StarRatingView.h"
#include "support/TestWindow.h"

namespace {

// Keeps the reported scores in order, so a test sees repeated or missing calls as well as wrong
// values.
struct Scores : lq::StarRatingViewDelegate {
  std::vector<double> heard;
  void starRateViewScorePercentDidChange(lq::StarRatingView&, double p) override { heard.push_back(p); }
};

std::shared_ptr<lq::StarRatingView> stars(kit::Rect frame = {0, 0, 80, 13}, int64_t n = 5) {
  auto v = kit::make<lq::StarRatingView>();
  v->initWithFrame(frame, n);
  return v;
}

// Layout has to run first, or the width would still belong to the previous score.
double lit(lq::StarRatingView& v) {
  v.layoutIfNeeded();
  return v.foregroundStarView()->frame().size.width;
}

using StarRatingViewTest = lqtest::WindowTest;

TEST_F(StarRatingViewTest, LitWidthFollowsHalfStepsAndSecondDecimal) {
  // `average` is out of five and is divided by 5 before it is set. For 4.5 the width is four
  // slots, a margin and half a star: 64 + 1.5 + 6.5 = 72. For 4.2 it is the end of the fourth star
  // plus 0.2 of a star: 62.5 + 2.6 = 65.1.
  struct Row {
    double average;
    double width;
  };
  // An 80 x 13 row of five: slots 16, stars 13, margins 1.5.
  const Row rows[] = {{5, 78.5}, {4.5, 72}, {4.4, 70.7}, {4.2, 65.1}, {4.0, 62.5}, {0, 1.5}, {0.5, 8}, {1, 14.5}};
  auto v = stars();
  EXPECT_DOUBLE_EQ(v->dx(), 1.5);
  EXPECT_DOUBLE_EQ(lit(*v), 78.5) << "all stars lit before a score is set";
  for (const auto& row : rows) {
    v->setScorePercent(row.average / 5);
    EXPECT_NEAR(lit(*v), row.width, 1e-9) << "average " << row.average;
  }
  // The stars themselves sit centred in their slots.
  const auto& grey = v->backgroundStarView()->subviews();
  ASSERT_EQ(grey.size(), 5u);
  EXPECT_DOUBLE_EQ(grey[0]->frame().origin.x, 1.5);
  // Four slots of 16 and the margin: 64 + 1.5.
  EXPECT_DOUBLE_EQ(grey[4]->frame().origin.x, 65.5);
  EXPECT_DOUBLE_EQ(grey[4]->frame().size.width, 13);
  // Without clipping, a narrower view would still show all its stars.
  EXPECT_TRUE(v->foregroundStarView()->clipsToBounds());
}

TEST_F(StarRatingViewTest, ScoreIsClampedAndReportedOnlyWhenItChanges) {
  auto v = stars();
  auto heard = std::make_shared<Scores>();
  v->setDelegate(heard);
  v->setScorePercent(1);    // unchanged
  v->setScorePercent(1.7);  // clamps to 1, still unchanged
  // Clamps to 0, and the delegate hears 0, not -0.2.
  v->setScorePercent(-0.2);
  v->setScorePercent(0.5);
  EXPECT_EQ(heard->heard, (std::vector<double>{0, 0.5}));
  EXPECT_DOUBLE_EQ(v->scorePercent(), 0.5);
}

TEST_F(StarRatingViewTest, TouchesSetWholeOrPartialStars) {
  // Slots are 20 points wide here, so x = 35 is 1.75 stars, rounded up to 2 of 5. With partial
  // stars allowed, x = 70 gives 70 / 100 = 0.7.
  auto v = stars({0, 100, 100, 20});
  window->addSubview(v);
  kit::input::tap(kit::Point{35, 110}, window);  // within the second slot
  EXPECT_DOUBLE_EQ(v->scorePercent(), 0.4) << "rounded up to the whole second star";
  v->setAllowIncompleteStar(true);
  kit::input::tap(kit::Point{70, 110}, window);
  EXPECT_DOUBLE_EQ(v->scorePercent(), 0.7);
  v->setUserInteractionEnabled(false);
  // If this tap counted, it would lower the score, so an unchanged 0.7 shows it was ignored.
  kit::input::tap(kit::Point{10, 110}, window);
  EXPECT_DOUBLE_EQ(v->scorePercent(), 0.7) << "touches ignored with interaction off";
}

}  // namespace
