// The try-on's views: busy overlay, nail type selector and nail sticker.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/Label.h"
#include "support/TestEnvironment.h"
#include "tryon/WaitingIndicatorView.h"

namespace {

bool isUpright(const kit::AffineTransform& t) {
  return std::abs(t.a - 1) < 1e-9 && std::abs(t.b) < 1e-9 && std::abs(t.c) < 1e-9 && std::abs(t.d - 1) < 1e-9;
}

double angleOf(const kit::AffineTransform& t) {
  return std::atan2(t.b, t.a);
}

TEST(WaitingIndicatorView, LayoutOfPicturesAndText) {
  auto v = kit::make<WaitingIndicatorView>();
  v->initWithFrame({0, 0, 102, 102});
  ASSERT_EQ(v->subviews().size(), 3u);
  EXPECT_EQ(v->subviews()[0]->center(), (kit::Point{51, 37}));
  EXPECT_EQ(v->subviews()[1]->center(), (kit::Point{51, 37}));
  EXPECT_EQ(v->subviews()[1], v->animationView());
  EXPECT_FALSE(v->animationView()->image() == nullptr) << "the picture is among the resources";
  auto label = std::dynamic_pointer_cast<kit::Label>(v->subviews()[2]);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->frame(), (kit::Rect{0, 71, 102, 15}));
  EXPECT_EQ(label->text(), "处理中...");
  EXPECT_EQ(v->layer()->cornerRadius(), 6);
  EXPECT_NEAR(v->backgroundColor()->alpha, 0.7, 1e-6);
}

TEST(WaitingIndicatorView, TurnsTwentyDegreesPerTickAndStopsUpright) {
  auto v = kit::make<WaitingIndicatorView>();
  v->initWithFrame({0, 0, 102, 102});
  v->startAnimation();
  lqtest::clock().advance(0.05);
  EXPECT_NEAR(angleOf(v->animationView()->transform()), -20 * M_PI / 180, 1e-9) << "counter-clockwise on screen";
  lqtest::clock().advance(0.05 * 8);
  EXPECT_NEAR(angleOf(v->animationView()->transform()), -180 * M_PI / 180, 1e-9);
  lqtest::clock().advance(0.05 * 9 + 1e-6);
  EXPECT_TRUE(isUpright(v->animationView()->transform())) << "18 ticks make a full turn";

  lqtest::clock().advance(0.05 * 3);
  v->stopAnimation();
  EXPECT_TRUE(isUpright(v->animationView()->transform()));
  EXPECT_EQ(v->animationTimer(), nullptr);
  lqtest::clock().advance(1);
  EXPECT_TRUE(isUpright(v->animationView()->transform())) << "no tick after stopping";

  // A second start replaces the running timer: still one tick per interval.
  v->startAnimation();
  v->startAnimation();
  lqtest::clock().advance(0.05);
  EXPECT_NEAR(angleOf(v->animationView()->transform()), -20 * M_PI / 180, 1e-9);
  v->stopAnimation();
  v->stopAnimation();
  EXPECT_TRUE(isUpright(v->animationView()->transform()));
}

}  // namespace
