/*
 * Checks springs that animate a view property under a key. Adding one sets the property to its
 * target at once, while the layer's presentation value travels there as the test clock advances.
 * The completion block hears true when the spring settles and false when it is removed or
 * replaced. The curve itself is also sampled directly, without a view or a clock.
 */
#include <gtest/gtest.h>

#include <optional>

#include "kit/views/View.h"
#include "lq/views/SpringAnimation.h"
#include "support/TestEnvironment.h"

namespace {

// The centre is set after the frame, so the box keeps its 100 x 50 size and only moves.
std::shared_ptr<kit::View> boxAt(kit::Point center) {
  auto v = kit::make<kit::View>();
  v->initWithFrame({0, 0, 100, 50});
  v->setCenter(center);
  return v;
}

// `finished` stays empty until the completion block runs, which tells "still running" apart from
// "stopped unfinished" (false). The block writes through the pointer, so the optional must outlive
// the spring.
std::shared_ptr<lq::SpringAnimation> springTo(kit::Point to, double bounciness, double speed,
                                              std::optional<bool>* finished = nullptr) {
  auto s = lq::SpringAnimation::animationWithPropertyNamed("center");
  s->setToValue(to);
  s->setSpringBounciness(bounciness);
  s->setSpringSpeed(speed);
  if (finished) s->setCompletionBlock([finished](bool f) { *finished = f; });
  return s;
}

TEST(SpringAnimation, ModelTakesTheEndValueAndPresentationSettlesThere) {
  auto view = boxAt({50, 800});
  std::optional<bool> finished;
  auto spring = springTo({160, 284}, 8, 11, &finished);
  lq::addAnimation(*view, spring, "changePoint");

  EXPECT_EQ(view->center(), (kit::Point{160, 284})) << "the model value is the target at once";
  EXPECT_TRUE(spring->isRunning());
  EXPECT_EQ(lq::animationKeys(*view), std::vector<std::string>{"changePoint"});
  EXPECT_EQ(lq::animationForKey(*view, "changePoint"), spring);

  // Part-way the presentation is between start and end (or overshooting), not at the end.
  lqtest::clock().advance(0.05);
  // The view's centre is read here as the layer's position. y runs from 800 down to 284, so a
  // value strictly between them shows that the spring has left the start and not arrived.
  auto shown = kit::value::as<kit::Point>(view->layer()->presentationValueForKeyPath("position"));
  ASSERT_TRUE(shown);
  EXPECT_GT(shown->y, 284);
  EXPECT_LT(shown->y, 800);
  EXPECT_FALSE(finished);

  // With the 0.05 seconds already gone, this carries the clock past the end of the run.
  lqtest::clock().advance(spring->settlingDuration());
  EXPECT_EQ(finished, true);
  EXPECT_FALSE(spring->isRunning());
  EXPECT_TRUE(lq::animationKeys(*view).empty());
  EXPECT_EQ(view->layer()->presentationValueForKeyPath("position"), kit::Value(kit::Point{160, 284}));
}

// progressAt gives the share of the way covered: 1 is the target and anything above it is
// overshoot. Three seconds are sampled 120 times a second, and the 1e-9 allows for rounding.
TEST(SpringAnimation, BouncinessOvershootsAndSpeedShortensTheRun) {
  auto stiff = springTo({0, 0}, 0, 12);
  auto bouncy = springTo({0, 0}, 16, 12);
  double stiffPeak = 0, bouncyPeak = 0;
  for (double t = 0; t < 3; t += 1.0 / 120) {
    stiffPeak = std::max(stiffPeak, stiff->progressAt(t));
    bouncyPeak = std::max(bouncyPeak, bouncy->progressAt(t));
  }
  EXPECT_LE(stiffPeak, 1.0 + 1e-9) << "no bounciness, no overshoot";
  EXPECT_GT(bouncyPeak, 1.1) << "a bouncy spring overshoots its target";

  EXPECT_LT(springTo({0, 0}, 4, 20)->settlingDuration(), springTo({0, 0}, 4, 2)->settlingDuration());
  EXPECT_GT(bouncy->settlingDuration(), 0);
  EXPECT_LE(bouncy->settlingDuration(), lq::SpringAnimation::kMaximumDuration);

  // Values outside the range are clamped, not refused: 50 becomes 20 and -3 becomes 0. Even at
  // speed 0 the duration stays within the maximum.
  auto clamped = springTo({0, 0}, 50, -3);
  EXPECT_EQ(clamped->springBounciness(), 20);
  EXPECT_EQ(clamped->springSpeed(), 0);
  EXPECT_LE(clamped->settlingDuration(), lq::SpringAnimation::kMaximumDuration);
}

TEST(SpringAnimation, RemovedOrReplacedByKeyCompletesNotFinished) {
  auto view = boxAt({0, 0});
  std::optional<bool> first, second, other;
  lq::addAnimation(*view, springTo({10, 10}, 8, 11, &first), "move");
  auto alpha = lq::SpringAnimation::animationWithPropertyNamed("alpha");
  alpha->setToValue(0.5);
  alpha->setCompletionBlock([&](bool f) { other = f; });
  lq::addAnimation(*view, alpha, "fade");

  // Reusing the key "move" ends the first spring before this call returns, with no clock step
  // needed. The spring under "fade" is untouched.
  lq::addAnimation(*view, springTo({20, 20}, 8, 11, &second), "move");
  EXPECT_EQ(first, false) << "a spring replaced under its key stops unfinished";
  EXPECT_EQ(view->center(), (kit::Point{20, 20}));

  lq::removeAnimationForKey(*view, "move");
  EXPECT_EQ(second, false);
  EXPECT_EQ(view->center(), (kit::Point{20, 20})) << "the property keeps its target";
  EXPECT_EQ(lq::animationKeys(*view), std::vector<std::string>{"fade"});

  // Springs are removed together; the view's own block animations are left running.
  std::optional<bool> block;
  // This changes the frame of the same view for one second without a spring key, so removing all
  // springs must leave it to finish with true.
  kit::View::animateWithDuration(
      1,
      [&] {
        view->setFrame({0, 0, 10, 10});
      },
      [&](bool f) { block = f; });
  lq::removeAllAnimations(*view);
  EXPECT_EQ(other, false);
  // The alpha keeps its target although the spring was stopped before the clock moved at all.
  EXPECT_DOUBLE_EQ(view->alpha(), 0.5);
  lqtest::clock().advance(1);
  EXPECT_EQ(block, true);
}

}  // namespace
