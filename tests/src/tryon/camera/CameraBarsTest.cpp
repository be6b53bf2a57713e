// The camera pages' shutter views.
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/views/Input.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tryon/camera/CameraCloseView.h"
#include "tryon/camera/CameraStartView.h"

namespace {

// Plays the opening and closing shutter views in a 320 by 568 window and checks where their two
// halves sit and when each view leaves its superview. Each test builds a view through the shared
// fixture, starts it by call or tap, then steps the test clock by hand. Advances add up within a
// play, so the checks bracket each delay from both sides.
class ShutterTest : public lqtest::WindowTest {
 protected:
  // T needs both initWithFrame forms, with and without the two images. The view comes back already
  // in the window, which the later superview checks rely on.
  template <class T>
  std::shared_ptr<T> shutter(bool withImages) {
    auto view = kit::make<T>();
    if (withImages)
      view->initWithFrame({0, 0, 320, 568}, kit::Image::imageNamed("camera_left"),
                          kit::Image::imageNamed("camera_right"));
    else
      view->initWithFrame({0, 0, 320, 568});
    window->addSubview(view);
    return view;
  }
  static kit::Point origins(const std::shared_ptr<kit::ImageView>& v) { return v->frame().origin; }
};

TEST_F(ShutterTest, StartViewWaitsThenOpensAndLeaves) {
  auto view = shutter<CameraStartView>(true);
  ASSERT_TRUE(view->leftImage());
  EXPECT_EQ(view->subviews().back(), view->rightImageView()) << "the right half lies on top";
  EXPECT_EQ(origins(view->leftImageView()), (kit::Point{0, 0}));
  EXPECT_EQ(origins(view->rightImageView()), (kit::Point{0, 0}));
  view->startAnimation();
  lqtest::clock().advance(0.99);
  EXPECT_EQ(origins(view->leftImageView()), (kit::Point{0, 0})) << "nothing moves for a second";
  lqtest::clock().advance(0.02);
  // At 1.01 s the frames already hold their final origins, one full width and height away, though
  // the view stays in place until later.
  EXPECT_EQ(origins(view->leftImageView()), (kit::Point{-320, -568}));
  EXPECT_EQ(origins(view->rightImageView()), (kit::Point{320, 568}));
  EXPECT_TRUE(view->superview());
  // Total is now 0.99 + 0.02 + 0.8 = 1.81 s.
  lqtest::clock().advance(0.8);
  EXPECT_FALSE(view->superview());
  EXPECT_EQ(origins(view->leftImageView()), (kit::Point{0, 0})) << "ready to be played again";
  EXPECT_EQ(origins(view->rightImageView()), (kit::Point{0, 0}));

  // The local pointer kept the view alive after it left; it must be back in the window for the tap
  // to reach it.
  window->addSubview(view);
  kit::input::tap(kit::Point{160, 300});
  lqtest::clock().advance(1.9);
  EXPECT_FALSE(view->superview()) << "a tap plays it too";
}

TEST_F(ShutterTest, CloseViewSlidesInAndLeaves) {
  auto view = shutter<CameraCloseView>(true);
  EXPECT_EQ(origins(view->leftImageView()), (kit::Point{-320, -568}));
  EXPECT_EQ(origins(view->rightImageView()), (kit::Point{320, 568}));
  view->startAnimation();
  // Read with no clock advance: the end position is set at once.
  EXPECT_EQ(origins(view->leftImageView()), (kit::Point{0, 0}));
  EXPECT_EQ(origins(view->rightImageView()), (kit::Point{0, 0}));
  lqtest::clock().advance(0.49);
  EXPECT_TRUE(view->superview());
  lqtest::clock().advance(0.02);
  EXPECT_FALSE(view->superview());

  window->addSubview(view);
  view->startAnimation();
  lqtest::clock().advance(0.51);
  EXPECT_FALSE(view->superview()) << "played again from outside";
}

TEST_F(ShutterTest, PlainViewsIgnoreTapsButStillPlay) {
  auto start = shutter<CameraStartView>(false);
  EXPECT_FALSE(start->leftImageView()->image());
  kit::input::tap(kit::Point{160, 300});
  // Longer than the 1.81 s a full play takes, so a tap that started one would show here.
  lqtest::clock().advance(2);
  EXPECT_TRUE(start->superview()) << "no tap handling";
  start->startAnimation();
  lqtest::clock().advance(1.81);
  EXPECT_FALSE(start->superview());

  auto close = shutter<CameraCloseView>(false);
  close->startAnimation();
  lqtest::clock().advance(0.51);
  EXPECT_FALSE(close->superview());
}

}  // namespace
