/*
 * Tests a popup that shrinks a picture of the current screen to a card and brings up a holder with
 * the given content in front of it. The fixture builds its own key window with a root controller,
 * since the popup is given no parent and adds itself to that controller's view. A full-screen
 * button underneath counts touches that get through. The tests follow creation, showing, hiding
 * and showing again, then a rotated root view.
 */
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/core/Make.h"
#include "kit/screens/ViewController.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "ui/popups/VZPopupView.h"

namespace {

class Popup : public ::testing::Test {
 protected:
  void SetUp() override {
    window = kit::make<kit::Window>();
    window->init();
    // White at first, so the test can see that creating a popup turns it clear.
    window->setBackgroundColor(kit::Color::whiteColor());
    screen = kit::make<kit::ViewController>();
    screen->init();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    below = kit::Button::buttonWithType(kit::ButtonType::Custom);
    below->setFrame({0, 0, 375, 667});
    below->addTarget(
        this, [this] { ++belowTaps; }, kit::ControlEventTouchUpInside);
    screen->view()->addSubview(below);
    content = kit::make<kit::View>();
    content->initWithFrame({10, 0, 400, 600});  // larger than its holder
  }
  void TearDown() override { window->setHidden(true); }

  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::ViewController> screen;
  std::shared_ptr<kit::Button> below;
  std::shared_ptr<kit::View> content;
  int belowTaps = 0;
};

TEST_F(Popup, HolderHeightsAndStacking) {
  auto shorter = VZPopupView::popupWithView(content, true);
  auto taller = VZPopupView::popupWithView(kit::make<kit::View>(), false);
  // The flag picks the space left free: 667 - 200 = 467 with true, 667 - 160 = 507 with false.
  EXPECT_EQ(shorter->modalView()->frame(), (kit::Rect{0, 0, 375, 667 - 200}));
  EXPECT_EQ(taller->modalView()->frame(), (kit::Rect{0, 0, 375, 667 - 160}));
  EXPECT_EQ(window->backgroundColor(), kit::Color::clearColor());
  EXPECT_EQ(shorter->frame(), (kit::Rect{0, 0, 375, 667}));
  ASSERT_EQ(shorter->subviews().size(), 4u);
  // Subviews are listed from back to front, so the shadow dims the picture but not the holder.
  EXPECT_EQ(shorter->subviews()[0], shorter->blackView());
  EXPECT_EQ(shorter->subviews()[1], shorter->renderImage());
  EXPECT_EQ(shorter->subviews()[2], shorter->backgroundShadowView());
  EXPECT_EQ(shorter->subviews()[3], shorter->modalView());
  // 63 = 1 + 2 + 4 + 8 + 16 + 32, the six lowest bits of the mask.
  EXPECT_EQ(shorter->modalView()->autoresizingMask(), 63u);
  EXPECT_EQ(content->frame(), (kit::Rect{10, 0, 400, 600})) << "the content keeps its frame";
  EXPECT_FALSE(shorter->modalView()->clipsToBounds());
}

TEST_F(Popup, ShowsACardOfTheScreenAndHidesBackToFullSize) {
  auto popup = VZPopupView::popupWithView(content, false);
  popup->show();
  EXPECT_EQ(screen->view()->subviews().back(), popup);
  ASSERT_TRUE(popup->renderImage()->image());
  EXPECT_EQ(popup->renderImage()->image()->size(), (kit::Size{375, 667}));
  // Has to be read before the clock moves: the tilt belongs to the way in, and the transform is
  // identity again at the end.
  EXPECT_EQ(popup->renderImage()->layer()->transform().m24, VZPopupView::kPerspective);
  lqtest::clock().advance(0.45);
  EXPECT_EQ(popup->backgroundShadowView()->alpha(), 0.4);
  // A copy, kept for comparison with the second showing. It measures 262.5 x 466.9 and starts at x
  // = 56.25.
  const kit::Rect card = popup->renderImage()->frame();
  EXPECT_NEAR(card.size.width, 375 * 0.7, 1e-9);
  EXPECT_NEAR(card.size.height, 667 * 0.7, 1e-9);
  EXPECT_NEAR(card.x(), (375 - 375 * 0.7) / 2, 1e-9);
  EXPECT_EQ(card.y(), 22);
  EXPECT_TRUE(popup->renderImage()->layer()->transform().isIdentity());
  EXPECT_EQ(popup->modalView()->center(), (kit::Point{187.5, 333.5}));
  // The holder is 507 high and centred at 333.5, so its top is 333.5 - 253.5 = 80.
  EXPECT_EQ(popup->modalView()->frame().y(), 80) << "80 points free above the holder";

  // The holder ends at 80 + 507 = 587, so this tap lands beneath it, on the popup itself, and must
  // not close it either.
  kit::input::tap(kit::Point{200, 640});
  EXPECT_EQ(belowTaps, 0) << "touches do not reach the screen below";
  EXPECT_EQ(screen->view()->subviews().back(), popup);

  popup->hide();
  lqtest::clock().advance(0.45);
  EXPECT_FALSE(popup->superview());
  EXPECT_EQ(popup->renderImage()->frame(), (kit::Rect{0, 0, 375, 667}));
  EXPECT_TRUE(popup->renderImage()->layer()->transform().isIdentity());
  EXPECT_EQ(popup->backgroundShadowView()->alpha(), 0);

  popup->show();  // again, from the same geometry
  lqtest::clock().advance(0.45);
  EXPECT_EQ(popup->renderImage()->frame(), card);
}

TEST_F(Popup, TurnedRootViewSwapsTheRectangle) {
  // A quarter turn, made before the popup is created because the popup takes its size at creation.
  // The root view's frame becomes 667 x 375 while its own coordinates stay 375 x 667, which is
  // what the popup has to fill.
  screen->view()->setTransform(kit::AffineTransform::rotation(1.5707963267948966));
  auto popup = VZPopupView::popupWithView(content, false);
  const kit::Size turned = screen->view()->frame().size;
  EXPECT_EQ(popup->frame(), (kit::Rect{0, 0, turned.height, turned.width}));
}

}  // namespace
