// The city choice screen against the development service: its served cities become the
// open-city buttons.
#include "kit/controls/Button.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "location/VZOpenCitysCell.h"
#include "location/VZSelectCityViewController.h"
#include "support/TestWindow.h"
#include "tools/devservice/DevServiceFixture.h"
#include "ui/routes/VZLocationRoutes.h"

namespace devtest {
namespace {

using Location = DevServiceTest;

// Presents the city screen modally from a bare root controller, waits until its city list has been
// filled, then reads the button titles out of the table row at {1, 0}. The list must be loaded and
// the table laid out before that row is asked for.
TEST_F(Location, TheCityScreenShowsTheServedCitiesAsButtons) {
  auto root = kit::make<kit::ViewController>();
  root->init();
  auto window = lqtest::keyWindow(root);
  auto presented = VZRoutes::selectCity(0, {});
  root->presentViewController(presented, false);
  auto screen = std::dynamic_pointer_cast<VZSelectCityViewController>(
      std::dynamic_pointer_cast<kit::NavigationController>(presented)->viewControllers().front());
  ASSERT_TRUE(screen);
  ASSERT_TRUE(lqtest::runUntil([&] { return !screen->openCitys().empty(); }, 10));
  lqtest::clock().advance(0.2);
  // The condition is never true, so the loop runs for its whole limit of 0.1 and the result is
  // ignored.
  lqtest::runUntil([] { return false; }, 0.1);
  screen->tableView()->layoutIfNeeded();
  auto row = std::dynamic_pointer_cast<VZOpenCitysCell>(screen->tableView()->cellForRowAtIndexPath({1, 0}));
  ASSERT_TRUE(row);
  std::vector<std::string> titles;
  // A button without a title adds an empty string, so it fails the comparison below instead of
  // being skipped.
  for (const auto& b : row->cityButtons()) titles.push_back(b->titleForState(kit::ControlStateNormal).value_or(""));
  EXPECT_EQ(titles, (std::vector<std::string>{"上海", "杭州"})) << "the text without a geo id is left out";
  window->setHidden(true);
}

}  // namespace
}  // namespace devtest
