/*
 * Checks a screen that owns a loading indicator with a caption: where it is placed for different
 * screen sizes, how starting and stopping it change its visibility and its place among the sibling
 * views, and the fixed layout of the indicator view itself. The screen's view has to be loaded
 * before the indicator is used, which loaded() takes care of.
 */
#include <gtest/gtest.h>

#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Make.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseIndicatorVC.h"

namespace {

std::shared_ptr<VZBaseIndicatorVC> loaded() {
  auto screen = kit::make<VZBaseIndicatorVC>();
  screen->initWithShowBackButton(true);
  // Called for its effect of loading the view; the result is not needed.
  screen->view();
  return screen;
}

TEST(IndicatorScreen, PlacedByTheScreenMode) {
  struct Row {
    kit::Size points;
    double scale;
    double centreY;
  };
  // Only the 320 by 568 screen gets the lower centre, 44 points below the 183.5 of the others, so
  // the larger screens do not follow their height.
  const Row rows[] = {{{320, 568}, 2, 227.5}, {{320, 480}, 2, 183.5}, {{375, 667}, 2, 183.5}, {{414, 736}, 3, 183.5}};
  for (const Row& row : rows) {
    // Must be in place before loaded(), since the position depends on the screen size.
    kit::ScopedScreen screen(row.points, row.scale);
    auto vc = loaded();
    auto& a = vc->activityView();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->center(), (kit::Point{vc->view()->frame().size.width / 2, row.centreY})) << row.points.width;
    EXPECT_EQ(a->frame().size, (kit::Size{80, 140}));
    EXPECT_TRUE(a->isHidden());
    EXPECT_FALSE(a->isAnimating());
  }
}

TEST(IndicatorScreen, DoubleStartKeepsOneAnimation) {
  auto window = lqtest::keyWindow();
  auto vc = loaded();
  window->setRootViewController(vc);
  auto other = kit::make<kit::View>();
  other->initWithFrame({0, 0, 10, 10});
  // A sibling makes the order visible: starting must bring the indicator to the top, the last
  // subview, and stopping must send it to the bottom, the first.
  vc->view()->addSubview(other);

  vc->startLoadingAnimating();
  auto timer = vc->activityView()->activityIndicator()->timer();
  vc->startLoadingAnimating();
  EXPECT_EQ(vc->activityView()->activityIndicator()->timer(), timer) << "the second start is ignored";
  EXPECT_TRUE(vc->activityView()->isAnimating());
  EXPECT_FALSE(vc->activityView()->isHidden());
  EXPECT_EQ(vc->view()->subviews().back(), vc->activityView());
  const auto step = vc->activityView()->activityIndicator()->stepNumber();
  lqtest::clock().advance(0.5);
  EXPECT_EQ(vc->activityView()->activityIndicator()->stepNumber(), step + 1) << "one step per half second";

  vc->stopLoadingAnimating();
  EXPECT_TRUE(vc->activityView()->isHidden()) << "caption included";
  EXPECT_FALSE(vc->activityView()->isAnimating());
  EXPECT_EQ(vc->view()->subviews().front(), vc->activityView());
  window->setHidden(true);
}

// One frame is smaller and one larger than the fixed 80 by 140 box, and both must give the same
// layout.
TEST(IndicatorScreen, ActivityViewIgnoresItsFrameSize) {
  for (kit::Rect frame : {kit::Rect{0, 0, 10, 10}, kit::Rect{5, 5, 300, 400}}) {
    auto v = kit::make<VZActivityIndicatorView>();
    v->initWithFrame(frame);
    EXPECT_EQ(v->activityView()->frame(), (kit::Rect{0, 0, 80, 140}));
    EXPECT_EQ(v->activityView()->layer()->cornerRadius(), 5);
    EXPECT_EQ(v->activityIndicator()->frame(), (kit::Rect{0, 0, 80, 80}));
    // Wider than the box: from -10 to 110 it overhangs the 80 points by 10 on the left and 30 on
    // the right.
    EXPECT_EQ(v->titleLabel()->frame(), (kit::Rect{-10, 80, 120, 40}));
    EXPECT_EQ(v->titleLabel()->text(), "正在获取支付信息");
    EXPECT_EQ(v->titleLabel()->textColor(), colorWithHex(0xFF4770));
    EXPECT_EQ(v->titleLabel()->font(), kit::Font::named("FZLanTingHeiS-EL-GB", 12));
    EXPECT_EQ(v->titleLabel()->autoresizingMask(), 18u);
  }
}

}  // namespace
