// The type tabs of the search main page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "search/filters/VZTypeView.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// Records every index it is told, in order, so a repeated or missing report shows up in the
// comparison.
class Tabs : public TypeViewDelegate {
 public:
  void typeSelectedIndex(int64_t index) override { chosen.push_back(index); }
  std::vector<int64_t> chosen;
};

TEST(TypeTabs, FourTabsOnThreeHundredPointsAndReselectionTellsNothing) {
  auto tabs = std::make_shared<Tabs>();
  auto view = kit::make<VZTypeView>();
  view->initWithFrame({15, 74, 300, 30});
  view->setDelegate(tabs);
  // An empty list comes first: it must give neither buttons nor separators, and must not hinder
  // the real titles that follow.
  view->setTitles({});
  EXPECT_TRUE(view->buttons().empty());
  EXPECT_TRUE(view->separatorPositions().empty());

  view->setTitles({"款式", "店铺", "美图", "用户"});
  ASSERT_EQ(view->buttons().size(), 4u);
  // Four tabs share 300 points, 75 each, and a button leaves half a point free on both sides: tab
  // 2 starts at 2 * 75 + 0.5 = 150.5 and is 74 wide. Separators stand only at the inner borders.
  const double xs[] = {0.5, 75.5, 150.5, 225.5};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(view->buttons()[i]->frame(), (kit::Rect{xs[i], 0, 74, 30})) << i;
    EXPECT_EQ(view->buttons()[i]->tag(), 20 + static_cast<long>(i));
  }
  EXPECT_EQ(view->separatorPositions(), (std::vector<double>{75, 150, 225}));
  EXPECT_TRUE(tabs->chosen.empty());  // nothing highlighted before the owner chooses

  // A choice made in code is reported like a tap, which is where the 0 in the expected list comes
  // from.
  view->buttonSelectedAtIndex(0);
  auto window = lqtest::keyWindow();
  window->addSubview(view);
  kit::input::tap(view->buttons()[2]);
  // The tab is already selected, so this tap adds no second 2.
  kit::input::tap(view->buttons()[2]);
  EXPECT_EQ(tabs->chosen, (std::vector<int64_t>{0, 2}));
  EXPECT_TRUE(view->buttons()[2]->isSelected());
  EXPECT_FALSE(view->buttons()[0]->isSelected());
  EXPECT_EQ(view->buttons()[2]->backgroundColor(), VZTypeView::titleColor());
  EXPECT_EQ(view->buttons()[2]->currentTitleColor(), kit::Color::whiteColor());
  window->setHidden(true);
}

}  // namespace
