/*
 * Checks zooming by pinch, by rectangle and by scale on a 320 × 480 view whose content has the
 * same size at scale 1. The delegate supplies the view to scale and logs begin, zoom and end
 * calls, along with the largest scale seen. Scales are held between 1 and 3, except that a pinch
 * may pass them and spring back on the test clock. Whatever sets the scale, content size and
 * offset must follow it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/lists/ScrollView.h"
#include "kit/views/Input.h"
#include "kit/views/PinchGestureRecognizer.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"

namespace {

struct Zoomer : kit::ScrollViewDelegate {
  std::shared_ptr<kit::View> view;
  std::vector<std::string> events;
  double largest = 0;
  std::shared_ptr<kit::View> viewForZoomingInScrollView(kit::ScrollView&) override { return view; }
  void scrollViewWillBeginZooming(kit::ScrollView&, kit::View* v) override {
    // Events name the view as "other" if the scroll view passes one that the delegate did not
    // supply.
    events.push_back(v == view.get() ? "willBegin" : "willBegin other");
  }
  void scrollViewDidZoom(kit::ScrollView& s) override {
    // Keeps the peak and does not fall by itself, so a test must reset it before measuring another
    // pinch.
    largest = std::max(largest, s.zoomScale());
    if (events.empty() || events.back() != "didZoom") events.push_back("didZoom");
  }
  void scrollViewDidEndZooming(kit::ScrollView&, kit::View* v, double scale) override {
    // Logs the scale in rounded tenths, so 2 becomes "didEnd 20" and tiny floating point errors
    // don't alter the text.
    events.push_back("didEnd " + std::to_string(int(std::lround(scale * 10))) + (v == view.get() ? "" : " other"));
  }
};

class ScrollViewZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = kit::make<kit::Window>();
    window->init();
    window->makeKeyAndVisible();
    scroll = kit::make<kit::ScrollView>();
    scroll->initWithFrame({0, 0, 320, 480});
    window->addSubview(scroll);
    zoomer->view = kit::make<kit::View>();
    zoomer->view->initWithFrame({0, 0, 320, 480});
    scroll->addSubview(zoomer->view);
    scroll->setContentSize({320, 480});
    scroll->setDelegate(zoomer);
    scroll->setMaximumZoomScale(3);
  }
  // Clears the simulated touches so that none carry over into the next test.
  void TearDown() override { kit::input::resetTouches(); }
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::ScrollView> scroll;
  std::shared_ptr<Zoomer> zoomer = std::make_shared<Zoomer>();
};

TEST_F(ScrollViewZoomTest, PinchZoomsAboutTheFingersCentre) {
  EXPECT_EQ(scroll->zoomScale(), 1);
  kit::input::pinch({80, 120}, 100, 200);  // twice the span, inside the limits
  EXPECT_NEAR(scroll->zoomScale(), 2, 1e-9);
  EXPECT_FALSE(scroll->isZooming());
  EXPECT_EQ(scroll->contentSize(), (kit::Size{640, 960}));
  EXPECT_EQ(zoomer->view->transform().a, scroll->zoomScale());
  EXPECT_EQ(zoomer->view->frame(), (kit::Rect{0, 0, 640, 960}));
  // The point under the fingers stays under them.
  EXPECT_NEAR(scroll->contentOffset().x, 80 * 2 - 80, 1e-6);
  EXPECT_NEAR(scroll->contentOffset().y, 120 * 2 - 120, 1e-6);
  EXPECT_EQ(zoomer->events, (std::vector<std::string>{"willBegin", "didZoom", "didEnd 20"}));
}

TEST_F(ScrollViewZoomTest, APinchPastTheMaximumSpringsBackOnTheClock) {
  // The span grows fivefold, which asks for a scale of 5 against a maximum of 3.
  kit::input::pinch({160, 240}, 100, 500);
  EXPECT_GT(scroll->zoomScale(), 3) << "beyond the limit while the fingers pull";
  EXPECT_EQ(zoomer->events, (std::vector<std::string>{"willBegin", "didZoom"})) << "not ended before the spring";
  lqtest::clock().advance(kit::ScrollView::kZoomDuration + 0.1);
  EXPECT_EQ(scroll->zoomScale(), 3);
  EXPECT_EQ(scroll->contentSize(), (kit::Size{960, 1440}));
  EXPECT_NEAR(scroll->contentOffset().x, 160 * 3 - 160, 1e-6);
  EXPECT_NEAR(scroll->contentOffset().y, 240 * 3 - 240, 1e-6);
  EXPECT_EQ(zoomer->events, (std::vector<std::string>{"willBegin", "didZoom", "didEnd 30"}));

  // Pinching in below the minimum: back to 1, offsets inside the content.
  zoomer->events.clear();
  // The span shrinks to a ninth, so from 3 the pinch asks for about 0.33, below the minimum of 1.
  kit::input::pinch({100, 100}, 180, 20);
  lqtest::clock().advance(1);
  EXPECT_EQ(scroll->zoomScale(), 1);
  EXPECT_EQ(scroll->contentOffset(), (kit::Point{0, 0}));
  ASSERT_FALSE(zoomer->events.empty());
  EXPECT_EQ(zoomer->events.back(), "didEnd 10");

  // Without bouncesZoom the scale stops at the limit.
  scroll->setBouncesZoom(false);
  zoomer->largest = 0;
  kit::input::pinch({160, 240}, 100, 500);
  // The peak is checked, not just the final value, because a brief overshoot that sprang back
  // would also end at 3.
  EXPECT_EQ(zoomer->largest, 3);
  EXPECT_EQ(scroll->zoomScale(), 3);
}

TEST_F(ScrollViewZoomTest, ZoomToRectAndSetZoomScaleStayInsideLimitsAndContent) {
  // The scale is view size over rectangle size, 320 / 160 = 2.
  scroll->zoomToRect({0, 0, 160, 240}, false);
  EXPECT_EQ(scroll->zoomScale(), 2);
  EXPECT_EQ(scroll->contentOffset(), (kit::Point{0, 0}));

  scroll->zoomToRect({200, 300, 40, 60}, true);  // asks for 8: the maximum, centred on the rectangle
  EXPECT_EQ(scroll->zoomScale(), 2) << "animated: not yet";
  lqtest::clock().advance(kit::ScrollView::kZoomDuration + 0.05);
  EXPECT_EQ(scroll->zoomScale(), 3);
  // Rectangles are in unzoomed coordinates. The centre (220, 330) becomes (660, 990) at scale 3,
  // and half the view is taken off: (500, 750).
  EXPECT_EQ(scroll->contentOffset(), (kit::Point{220 * 3 - 160, 330 * 3 - 240}));

  scroll->zoomToRect({300, 460, 20, 20}, false);  // the corner: clamped to the content's end
  // Centring on (310, 470) would ask for (770, 1170), but the content ends at (640, 960).
  EXPECT_EQ(scroll->contentOffset(), (kit::Point{960 - 320, 1440 - 480}));

  scroll->setZoomScale(1.5, false);  // about the middle of the visible area
  EXPECT_EQ(scroll->zoomScale(), 1.5);
  EXPECT_EQ(scroll->contentSize(), (kit::Size{480, 720}));
  // The visible middle (800, 1200) at scale 3 becomes (400, 600) at 1.5, asking for (240, 360).
  // The smaller content allows at most (160, 240).
  EXPECT_EQ(scroll->contentOffset(), (kit::Point{480 - 320, 720 - 480}));
  scroll->setZoomScale(10, false);
  EXPECT_EQ(scroll->zoomScale(), 3);

  // Equal limits: pinches do nothing.
  scroll->setZoomScale(1, false);
  scroll->setMaximumZoomScale(1);
  // Cleared after the setters, so that only calls caused by the pinch would show up.
  zoomer->events.clear();
  kit::input::pinch({160, 240}, 100, 300);
  EXPECT_EQ(scroll->zoomScale(), 1);
  EXPECT_TRUE(zoomer->events.empty());
}

}  // namespace
