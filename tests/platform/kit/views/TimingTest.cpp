/*
 * Checks how animated values travel between their end points. The tests advance a test clock by
 * hand and read the layer's presentation value, while the model value must stay put or take its
 * target at once. For layer and block animations the expected value comes from a separate solver
 * for cubic curves, and for springs from the shape of the motion and a closed form. The clock
 * takes increments, not absolute times, so the steps within a test add up.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "kit/views/Animation.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"
#include "support/TestEnvironment.h"

namespace {

// The y of the cubic Bézier (0,0) (x1,y1) (x2,y2) (1,1) where its x is `x`, by bisection on the
// Bernstein form.
double bezier(std::array<double, 4> c, double x) {
  // The fixed end points shorten the sum: the term of (0,0) vanishes, and that of (1,1) leaves the
  // bare t cubed.
  auto b = [](double p1, double p2, double t) {
    double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
  };
  double lo = 0, hi = 1;
  // Bisection needs x to rise with t, which holds while x1 and x2 lie within 0 to 1. A hundred
  // halvings go beyond what a double can resolve.
  for (int i = 0; i < 100; ++i) {
    double mid = (lo + hi) / 2;
    (b(c[0], c[2], mid) < x ? lo : hi) = mid;
  }
  return b(c[1], c[3], (lo + hi) / 2);
}

double shownOpacity(const kit::Layer& layer) {
  return kit::value::number(layer.presentationValueForKeyPath("opacity"));
}

struct Curve {
  const char* name;
  // Ordered x1, y1, x2, y2, as bezier() reads them.
  std::array<double, 4> points;
};

TEST(Timing, LayerAnimationsFollowTheirNamedCurvesMidway) {
  const Curve curves[] = {{"linear", {0, 0, 1, 1}},
                          {"easeIn", {0.42, 0, 1, 1}},
                          {"easeOut", {0, 0, 0.58, 1}},
                          {"easeInEaseOut", {0.42, 0, 0.58, 1}},
                          {"default", {0.25, 0.1, 0.25, 1}}};
  for (const auto& c : curves) {
    SCOPED_TRACE(c.name);
    auto layer = kit::make<kit::Layer>();
    auto fade = kit::BasicAnimation::animationWithKeyPath("opacity");
    fade->setFromValue(0.0);
    fade->setToValue(1.0);
    fade->setDuration(2);
    fade->setTimingFunction(kit::MediaTimingFunction::named(c.name));
    layer->addAnimation(fade, "fade");
    double elapsed = 0;
    for (double at : {0.3, 1.0, 1.8}) {
      // The steps are 0.3, 0.7 and 0.8 s, which in a 2 s animation gives progress 0.15, 0.5 and
      // 0.9.
      lqtest::clock().advance(at - elapsed);
      elapsed = at;
      EXPECT_NEAR(shownOpacity(*layer), bezier(c.points, at / 2), 1e-6) << at;
    }
    EXPECT_EQ(layer->opacity(), 1) << "the model is untouched";
  }
  // Without a timing function an animation is linear; an unknown name too.
  EXPECT_EQ(kit::MediaTimingFunction{}.valueAt(0.3, 1), 0.3);
  EXPECT_EQ(kit::MediaTimingFunction::named("wobbly").valueAt(0.3, 1), 0.3);
}

TEST(Timing, BlockAnimationsTakeTheirCurveFromTheOptions) {
  const std::pair<unsigned, std::array<double, 4>> cases[] = {
      {kit::ViewAnimationOptionCurveEaseInOut, {0.42, 0, 0.58, 1}},
      {kit::ViewAnimationOptionCurveEaseIn, {0.42, 0, 1, 1}},
      {kit::ViewAnimationOptionCurveEaseOut, {0, 0, 0.58, 1}},
      {kit::ViewAnimationOptionCurveLinear, {0, 0, 1, 1}},
  };
  for (const auto& [options, points] : cases) {
    SCOPED_TRACE(options);
    auto v = kit::make<kit::View>();
    v->initWithFrame({0, 0, 10, 10});
    bool finished = false;
    kit::View::animateWithDuration(
        1, 0, options, [&] { v->setAlpha(0); }, [&](bool f) { finished = f; });
    EXPECT_EQ(v->alpha(), 0);
    lqtest::clock().advance(0.25);
    // Alpha falls from 1 to 0, so the shown value is one minus the eased progress; the linear case
    // shows 0.75 here.
    EXPECT_NEAR(shownOpacity(*v->layer()), 1 - bezier(points, 0.25), 1e-6);
    lqtest::clock().advance(0.75);
    EXPECT_TRUE(finished);
  }
}

TEST(Timing, SpringBlocksFollowADampedSpringAndFinishOnTime) {
  auto run = [](double damping, double velocity) {
    auto v = kit::make<kit::View>();
    v->initWithFrame({0, 0, 10, 10});
    // A list and not a flag, so that a second completion call would fail the comparison too.
    std::vector<bool> done;
    kit::View::animateWithDuration(
        1, 0, damping, velocity, 0,
        [&] {
          v->setCenter({105, 5});
        },
        [&](bool f) { done.push_back(f); });
    EXPECT_EQ(v->center().x, 105) << "the model at once";
    std::vector<double> xs;
    for (int i = 0; i < 20; ++i) {
      lqtest::clock().advance(0.05);
      if (i < 19) xs.push_back(kit::value::as<kit::Point>(v->layer()->presentationValueForKeyPath("position"))->x);
    }
    // Twenty additions of 0.05 may not land exactly on 1, so a little extra carries the clock past
    // the end.
    lqtest::clock().advance(0.01);
    EXPECT_EQ(done, (std::vector<bool>{true}));
    return xs;  // at 0.05 … 0.95 s, from 5 towards 105
  };
  auto bouncy = run(0.3, 0);
  EXPECT_GT(*std::max_element(bouncy.begin(), bouncy.end()), 106) << "a light spring overshoots";
  EXPECT_NEAR(bouncy.back(), 105, 1);
  auto stiff = run(1, 0);
  EXPECT_TRUE(std::is_sorted(stiff.begin(), stiff.end())) << "a critically damped spring never overshoots";
  EXPECT_LE(stiff.back(), 105);
  // One twentieth before the end the closed form is still about 1.07 short of the target, hence
  // the wider tolerance.
  EXPECT_NEAR(stiff.back(), 105, 1.5);
  auto pushed = run(1, 10);
  EXPECT_GT(pushed.front(), stiff.front()) << "an initial velocity starts it faster";
  // The closed form: critically damped, settling to 0.1 % at the duration.
  double w = std::log(1000.0);
  // Index 9 is the sample at 0.5 s. There w * 0.5 is about 3.454, the remaining share about 0.141,
  // and the expected x about 90.9.
  EXPECT_NEAR(stiff[9], 5 + 100 * (1 - std::exp(-w * 0.5) * (1 + w * 0.5)), 1e-6);
}

}  // namespace
