// The camera menu under the try-on pages.
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/views/Input.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tryon/camera/VZMenuView.h"

namespace {

class CameraMenuTest : public lqtest::WindowTest {};

TEST_F(CameraMenuTest, MenuButtonsAndTheirCallbacks) {
  std::vector<std::string> calls;
  auto menu = kit::make<VZMenuView>();
  // The side callbacks note where their button stands, since names and sides are crossed: the left
  // action sits at x 305, the right one at x 5.
  menu->initWithFrame(
      {0, 544, 375, 123}, [&](kit::Button&) { calls.push_back("center"); },
      [&](kit::Button& b) { calls.push_back(b.frame().origin.x > 300 ? "left@right edge" : "left?"); },
      [&](kit::Button& b) { calls.push_back(b.frame().origin.x < 10 ? "right@left edge" : "right?"); });
  window->addSubview(menu);
  // Centred both ways: (375 - 65) / 2 = 155 and (123 - 65) / 2 = 29. The side buttons, 46 high,
  // get (123 - 46) / 2 = 38.5.
  EXPECT_EQ(menu->centerActionBtn()->frame(), (kit::Rect{155, 29, 65, 65}));
  EXPECT_EQ(menu->leftActionBtn()->frame(), (kit::Rect{305, 38.5, 46, 46}));
  EXPECT_EQ(menu->rightActionBtn()->frame(), (kit::Rect{5, 38.5, 46, 46}));
  EXPECT_TRUE(menu->rightActionBtn()->imageForState(kit::ControlStateNormal)) << "the picture \"返回\"";
  kit::input::tap(menu->centerActionBtn());
  kit::input::tap(menu->leftActionBtn());
  kit::input::tap(menu->rightActionBtn());
  EXPECT_EQ(calls, (std::vector<std::string>{"center", "left@right edge", "right@left edge"}));

  auto plain = kit::make<VZMenuView>();
  plain->initWithFrame({0, 0, 375, 123});
  window->addSubview(plain);
  // Made without callbacks, so the tap must find nothing to call; running an empty std::function
  // would throw.
  kit::input::tap(plain->centerActionBtn());
  EXPECT_FALSE(plain->backgroundColor());
}

}  // namespace
