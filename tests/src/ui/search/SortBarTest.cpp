// The sort and filter bar over result lists.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/lists/TableView.h"
#include "kit/lists/TableViewCell.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/search/VZSelectionView.h"

namespace {

// An arrow picture for the bar's icons.
kit::ImagePtr arrowPicture() {
  // Made once and shared by later calls. A Mat takes rows before columns, so the picture is 10
  // wide and 6 high.
  static const kit::ImagePtr image = kit::imageFromMat(cv::Mat(6, 10, CV_8UC4, cv::Scalar(80, 80, 80, 255)));
  return image;
}

// A list owner: rows per section, an arrow on the sections listed, and what the bar told it.
class Owner : public SelectionViewDataSource, public SelectionViewDelegate {
 public:
  // A section beyond the list has no rows, so a test names just the sections up to the last one it
  // needs.
  int64_t numberOfRowsInSection(VZSelectionView&, int64_t section) override {
    return section < static_cast<int64_t>(rows.size()) ? rows[static_cast<size_t>(section)] : 0;
  }
  // The default text carries section and row, such as 区0-3, so a row seen on screen can be traced
  // to its place.
  std::string titleInSection(VZSelectionView&, int64_t section, int64_t index) override {
    return rowText.empty() ? "区" + std::to_string(section) + "-" + std::to_string(index) : rowText;
  }
  // A null picture means the title has no arrow, which also decides whether a list can open under
  // it.
  kit::ImagePtr imageForTitleIndex(VZSelectionView&, int64_t index, unsigned) override {
    for (int64_t i : arrows) {
      if (i != index) continue;
      if (pictures) return kit::Image::imageNamed(index == 0 ? "3tagStoreGrayDrop" : "price_no");
      return arrowPicture();
    }
    return nullptr;
  }
  void didSelectSection(VZSelectionView& view, int64_t section, kit::Button&) override {
    // The price mode is read during the call, so the log shows what an owner would see at that
    // moment.
    told.push_back("section " + std::to_string(section) + " mode " + std::to_string(view.priceMode()));
  }
  bool chooseAtSection(VZSelectionView&, int64_t section, int64_t index) override {
    if (!takesRows) return false;
    told.push_back("row " + std::to_string(section) + "/" + std::to_string(index));
    return true;
  }
  std::vector<int64_t> rows;
  std::vector<int64_t> arrows;
  std::string rowText;
  bool takesRows = true;
  bool pictures = false;  // the application's arrows rather than a plain one
  std::vector<std::string> told;
};

class SortBar : public lqtest::WindowTest {
 protected:
  // The owner is both data source and delegate, so its arrows and rows must be set before this
  // call. Lists open in the screen view, hence setMSuperView. Choosing the first section is itself
  // reported to the owner, which is why tests note the length of the log afterwards.
  std::shared_ptr<VZSelectionView> makeBar(const std::vector<std::string>& titles, int64_t first) {
    screen = kit::make<kit::View>();
    screen->initWithFrame(window->bounds());
    window->addSubview(screen);
    bar = kit::make<VZSelectionView>();
    bar->initWithFrame({0, 64, window->bounds().width(), 40}, titles, owner, owner);
    bar->setMSuperView(screen);
    screen->addSubview(bar);
    bar->setCurrentExtendSection(first);
    settle();
    return bar;
  }
  // Lets the bar's movement end on the test clock; a tap on another title during it is ignored.
  void settle() { lqtest::clock().advance(0.5); }
  void tapTitle(size_t i) { kit::input::tap(bar->buttons()[i]); }
  // from must not exceed the length of the log, as it is used as an offset from its start.
  std::vector<std::string> toldSince(size_t from) const {
    return {owner->told.begin() + static_cast<long>(from), owner->told.end()};
  }

  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<kit::View> screen;
  std::shared_ptr<VZSelectionView> bar;
};

TEST_F(SortBar, PictureBarReportsTheOtherTitleOnceAndTheLastOneOnEveryTap) {
  makeBar({"最新", "最热"}, 0);
  EXPECT_EQ(owner->told, (std::vector<std::string>{"section 0 mode 3"}));
  EXPECT_TRUE(bar->buttons()[0]->isSelected());
  EXPECT_FALSE(bar->buttons()[1]->isSelected());
  EXPECT_EQ(bar->floatView()->frame(), bar->floatViewOffsets()[0]);

  tapTitle(0);  // the chosen first title: nothing
  EXPECT_EQ(owner->told.size(), 1u);

  tapTitle(1);
  EXPECT_EQ(bar->selectedButton(), bar->buttons()[1]);
  EXPECT_EQ(bar->floatView()->frame(), bar->floatViewOffsets()[1]);
  tapTitle(0);  // still moving: ignored
  EXPECT_EQ(bar->selectedButton(), bar->buttons()[1]);
  settle();
  tapTitle(1);
  tapTitle(1);
  // The last title toggles between 3 and 4 with each tap on it, starting from 3. The tap on title
  // 0 during the movement left no entry.
  EXPECT_EQ(toldSince(1), (std::vector<std::string>{"section 1 mode 3", "section 1 mode 4", "section 1 mode 3"}));
  EXPECT_EQ(bar->currentExtendSection(), 1);
}

TEST_F(SortBar, PriceTogglesThreeFourThreeAndRestartsAfterAnotherTitle) {
  owner->arrows = {0, 3};
  // Only section 0 has rows, so the price title at 3 has an arrow but no list to open.
  owner->rows = {3};
  makeBar({"全城", "推荐", "销量", "价格"}, 1);
  const size_t start = owner->told.size();
  tapTitle(3);
  settle();
  tapTitle(3);
  tapTitle(3);
  EXPECT_EQ(toldSince(start), (std::vector<std::string>{"section 3 mode 3", "section 3 mode 4", "section 3 mode 3"}));
  tapTitle(3);  // turned again
  EXPECT_EQ(bar->priceMode(), 4);
  tapTitle(2);
  // Choosing another title puts the mode back to 3, so the next price tap reports 3 rather than
  // going on from 4.
  EXPECT_EQ(bar->priceMode(), 3);
  settle();
  tapTitle(3);
  EXPECT_EQ(owner->told.back(), "section 3 mode 3");
}

TEST_F(SortBar, CityButtonOpensAndClosesItsListWithoutBeingChosen) {
  owner->arrows = {0, 3};
  owner->rows = {3};
  makeBar({"全城", "推荐", "销量", "价格"}, 1);
  const size_t start = owner->told.size();
  const kit::Rect underline = bar->floatView()->frame();

  tapTitle(0);
  ASSERT_TRUE(bar->mTableView());
  EXPECT_EQ(bar->mTableView()->superview(), screen);
  // Directly under the bar, whose top is at 64 and whose height is 40.
  EXPECT_EQ(bar->mTableView()->frame().y(), 104);
  EXPECT_EQ(bar->selectedButton(), bar->buttons()[1]);
  EXPECT_EQ(bar->floatView()->frame(), underline);
  EXPECT_EQ(toldSince(start), std::vector<std::string>{});
  tapTitle(0);
  // The closing list is let go once its movement has ended, so the clock has to run before the
  // pointer is checked.
  settle();
  EXPECT_FALSE(bar->mTableView());
  EXPECT_EQ(bar->selectedButton(), bar->buttons()[1]);

  // A row chosen from the list: the owner is told, the button shows the row and the list goes.
  owner->rowText = "一个很长很长很长很长的商圈名字";
  tapTitle(0);
  // The table needs a layout before it can hand out the cell for row 2.
  window->layoutIfNeeded();
  auto cell = bar->mTableView()->cellForRowAtIndexPath({0, 2});
  ASSERT_TRUE(cell);
  kit::input::tap(cell);
  EXPECT_EQ(owner->told.back(), "row 0/2");
  EXPECT_EQ(bar->levelOneSelected(), 2);
  EXPECT_EQ(bar->buttons()[0]->currentTitle(), owner->rowText);
  // Wider than its button: the arrow sits as if the text were the button's width less 5.
  const double w = bar->origionWidth() / 4;
  auto arrow = std::dynamic_pointer_cast<kit::ImageView>(bar->viewWithTag(VZSelectionView::kArrowTag));
  // The sum comes to w + 7.5, which puts the arrow beyond the button's own width.
  EXPECT_DOUBLE_EQ(arrow->frame().x(), 5 + (w - (w - 5)) / 2 + (w - 5) + 5);
  settle();
  EXPECT_FALSE(bar->mTableView());
  EXPECT_EQ(bar->selectedButton(), bar->buttons()[1]);
}

TEST_F(SortBar, ListHeightIsRowsPlusFifteenUpToTheScreenCap) {
  kit::ScopedScreen small({320, 568}, 2);
  // The bar and the screen view take their size from the window, so it has to match the smaller
  // screen.
  window->setFrame({0, 0, 320, 568});
  struct Case {
    int64_t section, rows;
    double height;
    size_t shown;
  };
  // Rows are 44 high. Twelve give 528, or 543 with the 15, and are cut to 314; three give 132 + 15
  // = 147.
  const Case cases[] = {
      {0, 12, 314, 12},  // 528 over the cap 568 - 64 - 40 - 150
      {0, 3, 147, 3},
      {2, 5, 4 * 44 + 15, 4},  // the third section shows one row fewer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.section) + "/" + std::to_string(c.rows));
    owner->arrows = {0, 1, 2, 3};
    // Cleared in each pass, so the section under test is the only one with rows.
    owner->rows = {0, 0, 0};
    owner->rows[static_cast<size_t>(c.section)] = c.rows;
    makeBar({"全城", "推荐", "销量", "价格"}, 1);
    if (c.section == 0) {
      tapTitle(0);
    } else {
      tapTitle(static_cast<size_t>(c.section));
    }
    ASSERT_TRUE(bar->mTableView());
    EXPECT_EQ(bar->mTableView()->frame().height(), c.height);
    EXPECT_EQ(bar->mTableView()->numberOfRowsInSection(0), static_cast<int64_t>(c.shown));
    // Both views go before the next pass, which builds a new bar and screen in the same window.
    bar->removeFromSuperview();
    screen->removeFromSuperview();
  }
}

TEST_F(SortBar, NoListWithoutRowsOrWithoutAnArrow) {
  owner->arrows = {1};
  owner->rows = {0, 0, 4};
  makeBar({"全城", "推荐", "销量", "价格"}, 3);
  for (size_t i : {1u, 2u}) {  // an arrow without rows; rows without an arrow
    tapTitle(i);
    EXPECT_FALSE(bar->mTableView()) << i;
    // Without this the second tap would come while the bar is still moving and be ignored, so the
    // check would prove nothing.
    settle();
  }
}

TEST_F(SortBar, ATextSetWithoutARowIsCutAfterThreeCharacters) {
  owner->arrows = {0};
  makeBar({"全城", "推荐"}, 1);
  // The text goes to the button of the current section, so section 0 is made current first.
  bar->setCurrentExtendSection(0);
  bar->hideExtendedChooseViewWithSelectedString("朝阳区望京");
  // The cut counts characters, not bytes: these three take nine bytes in UTF-8. Exactly three, as
  // below, stay whole without dots, and a title taken from a chosen row is not cut at all.
  EXPECT_EQ(bar->buttons()[0]->currentTitle(), "朝阳区...");
  bar->hideExtendedChooseViewWithSelectedString("海淀区");
  EXPECT_EQ(bar->buttons()[0]->currentTitle(), "海淀区");
}

}  // namespace

namespace {

TEST_F(SortBar, GroupDealBarWithItsDistrictListOpenReadsWell) {
  // With five titles the price is the last, index 4. It and the city button at 0 get different
  // arrow pictures from the owner.
  owner->arrows = {0, 4};
  owner->rows = {4};
  owner->pictures = true;
  makeBar({"全城", "推荐", "销量", "距离", "价格"}, 1);
  tapTitle(0);
  settle();
  window->layoutIfNeeded();
  // The first section shows all four of its rows, unlike the third, so both 区0-0 and 区0-3 must be
  // readable.
  EXPECT_EQ(bar->mTableView()->frame().height(), 4 * 44 + 15);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"全城", "推荐", "销量", "距离", "价格", "区0-0", "区0-3"}));
}

}  // namespace
