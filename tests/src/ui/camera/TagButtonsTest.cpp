/*
 * Checks the flag views of the camera screen: a container that derives its height from the number
 * of tags, and a single tag button with a picture, a caption and a mark that springs in and out. A
 * tap travels from the button's control area to the handler given at init, while the mark is moved
 * by separate calls. Animations run on the test clock, so end states are read after advancing it.
 */
#include <gtest/gtest.h>

#include "kit/controls/Control.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "support/TestEnvironment.h"
#include "ui/camera/CameraFlagButtonView.h"
#include "ui/camera/CameraflagButton.h"
#include "ui/camera/VZCameraFlagView.h"

TEST(TagButtons, ContainerSizesItselfForRowsOfFour) {
  struct Row {
    std::optional<std::vector<std::string>> tags;
    int32_t lines;
    double height;
  } rows[] = {
      {std::vector<std::string>{}, 0, 0},
      {std::vector<std::string>{"a", "b", "c", "d"}, 1, 77},
      {std::vector<std::string>{"a", "b", "c", "d", "e"}, 2, 154},
      {std::nullopt, 0, 33},  // no list: the frame stays
  };
  for (const Row& row : rows) {
    auto view = kit::make<VZCameraFlagView>();
    // The starting height of 33 is a marker: a list of tags replaces it with 77 per started row of
    // four, so five tags give 2 rows and 154, and an empty list gives 0. Without a list the 33
    // survives.
    view->initWithFrame({5, 6, 300, 33}, row.tags);
    EXPECT_EQ(view->lines(), row.lines);
    EXPECT_EQ(view->frame(), (kit::Rect{5, 6, 300, row.height}));
    EXPECT_EQ(view->array().has_value(), row.tags.has_value());
    EXPECT_TRUE(view->clipsToBounds());
  }
  auto button = kit::make<CameraflagButton>();
  button->setIsManual(true);
  button->setSelectFacet(4);
  EXPECT_TRUE(button->isManual());
  EXPECT_EQ(button->selectFacet(), 4);
}

TEST(TagButtons, TapsReachTheHandlerAndTheMarkSpringsInAndOut) {
  auto silent = kit::make<CameraFlagButtonView>();
  silent->initWithText("法式", std::nullopt, nullptr);
  silent->ctl()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);  // nothing happens
  EXPECT_EQ(silent->textLabel()->frame(), (kit::Rect{0, 57, 77, 15}));
  EXPECT_EQ(silent->ctl()->frame(), silent->ImageView()->frame());
  // Hiding before any showing: the mark is made, hidden, and stays hidden.
  silent->showAnimationSelected(false);
  lqtest::clock().advance(1);
  EXPECT_TRUE(silent->markView()->isHidden());

  int taps = 0;
  auto view = kit::make<CameraFlagButtonView>();
  // The comparison is evaluated before the addition, so a tap counts only if the handler receives
  // this very button.
  view->initWithText("渐变", std::nullopt, [&](CameraFlagButtonView& v) { taps += &v == view.get(); });
  view->ctl()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(taps, 1);

  auto mark = view->markView();
  EXPECT_EQ(mark->center(), view->ImageView()->center());
  EXPECT_EQ(view->subviews().back(), view->ctl()) << "the mark lies under the tap area";
  view->showAnimationSelected(true);
  EXPECT_FALSE(mark->isHidden());
  lqtest::clock().advance(3);
  EXPECT_NEAR(mark->bounds().size.width, 46, 0.01);
  EXPECT_EQ(mark->alpha(), 1);
  view->showAnimationSelected(false);
  lqtest::clock().advance(3);
  EXPECT_TRUE(mark->isHidden());
  EXPECT_NEAR(mark->bounds().size.width, 0, 0.01);
  view->showAnimationSelected(true);
  lqtest::clock().advance(3);
  EXPECT_FALSE(mark->isHidden());
  // Showing again has to restore the size, because hiding shrank the mark's bounds to zero width
  // as well as hiding it.
  EXPECT_NEAR(mark->bounds().size.width, 46, 0.01) << "springs back from nothing";
  EXPECT_EQ(mark->center(), view->ImageView()->center());
}
