// The camera pages' bottom tool bar and its cells.
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/views/Input.h"
#include "kit/views/Layer.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/camera/VZCameraFilterCell.h"
#include "ui/camera/VZFilterViewCell.h"
#include "ui/camera/VZToolView.h"

namespace {

// Writes each callback down as its name plus the type or index it was given, for example "next2",
// so a test can compare calls, arguments and order in one go.
struct Listener : VZToolViewDelegate {
  std::vector<std::string> events;
  bool didClickToHidden(VZToolView&, int64_t type) override {
    return events.push_back("hide" + std::to_string(type)), true;
  }
  bool didClickGoBack(VZToolView&, int64_t type) override {
    return events.push_back("back" + std::to_string(type)), true;
  }
  bool didClickNextStep(VZToolView&, int64_t type) override {
    return events.push_back("next" + std::to_string(type)), true;
  }
  bool didClickItemAtIndex(int64_t i) override { return events.push_back("item" + std::to_string(i)), true; }
};

// The thumbnail path leads nowhere on purpose: the cells have to cope with a picture that cannot
// be loaded. Names are numbered from 0, matching the item index.
std::vector<VZToolView::Item> designs(int n) {
  std::vector<VZToolView::Item> items;
  for (int i = 0; i < n; ++i) items.push_back({"/no/such/thumb.png", "款式" + std::to_string(i)});
  return items;
}

class ToolBarTest : public lqtest::WindowTest {
 protected:
  // The bar is 159 points tall and ends at 508 + 159 = 667. It is added to the window so that taps
  // and the readability check work on a bar that is really shown.
  std::shared_ptr<VZToolView> bar(int64_t type) {
    auto b = kit::make<VZToolView>();
    b->initWithFrame({0, 508, 375, 159}, type);
    b->setDelegate(listener);
    window->addSubview(b);
    return b;
  }
  // Gives null both when the item has no cell at the moment, as after scrolling away, and when its
  // cell is of another class. Callers therefore assert the result before using it.
  template <class Cell>
  std::shared_ptr<Cell> cell(const VZToolView& b, int64_t i) {
    return std::dynamic_pointer_cast<Cell>(
        b.collectionView()->cellForItemAtIndexPath(kit::IndexPath::indexPathForItem(i, 0)));
  }
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(ToolBarTest, DesignBarLayout) {
  auto b = bar(0);
  b->setDataSource(designs(3), 0);
  b->layoutIfNeeded();
  EXPECT_EQ(b->collectionView()->frame(), (kit::Rect{0, 0, 375, 100}));
  ASSERT_TRUE(b->hideHandle());
  // The list takes 100 points, then come 10 points of space and the 49 point handle, which fills
  // the bar down to 159. Type 0 has this handle in place of the back and next buttons.
  EXPECT_EQ(b->hideHandle()->frame(), (kit::Rect{0, 110, 375, 49}));
  EXPECT_FALSE(b->goBackBtn());
  auto c0 = cell<VZCameraFilterCell>(*b, 0), c1 = cell<VZCameraFilterCell>(*b, 1);
  ASSERT_TRUE(c0 && c1);
  EXPECT_EQ(c0->frame().size, (kit::Size{88, 86}));
  EXPECT_EQ(c0->frame().origin.x, 0);
  // 88 points of cell plus 8 of spacing give a step of 96.
  EXPECT_EQ(c1->frame().origin.x - c0->frame().origin.x, 96) << "8 points between cells";
  EXPECT_EQ(b->collectionView()->contentInset(), (kit::EdgeInsets{0, 10, 0, 10}));
  EXPECT_EQ(c0->imageView()->frame().size.width, 78);
  EXPECT_NEAR(c0->imageView()->frame().size.height, 66.32, 0.01);
  EXPECT_FALSE(c0->imageView()->image()) << "a missing thumbnail shows none";
  EXPECT_EQ(c0->nameLbl()->text(), "款式0");
  // Item 0 is the selected one, so its background reaches 3 points past the cell on the left, the
  // right and the top: 88 + 6 = 94 wide. Its lower edge stays level with the cell's, as -3 + 89 =
  // 86.
  EXPECT_EQ(c0->bgImageView()->frame(), (kit::Rect{-3, -3, 94, 89}));
  EXPECT_EQ(c0->bgImageView()->layer()->borderColor(), kit::Color::hex(0xB04FB9));
  // An unselected cell's background has exactly the cell's size, so this frame also tells the two
  // states apart.
  EXPECT_EQ(c1->bgImageView()->frame(), (kit::Rect{0, 0, 88, 86}));
  EXPECT_EQ(c1->nameLbl()->textColor(), kit::Color::hex(0x8E8C8F));
  kit::input::tap(b->hideHandle());
  EXPECT_EQ(listener->events, (std::vector<std::string>{"hide0"}));
  // Lays out the whole window before the texts are measured, so the check reads final frames.
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*b, {"款式0", "款式1", "款式2"}));
}

TEST_F(ToolBarTest, StripButtonsByType) {
  struct Case {
    int64_t type;
    const char* next;
    double titleInset;
  } cases[] = {{1, "下一步", 24}, {2, "保存/分享", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Both rounds share the one listener, so the events of the first bar must go before the second
    // is tapped.
    listener->events.clear();
    auto b = bar(c.type);
    ASSERT_TRUE(b->goBackBtn() && b->nextStepBtn());
    EXPECT_EQ(b->goBackBtn()->frame(), (kit::Rect{0, 0, 98, 49}));
    // The next button sits against the right edge: 277 + 98 = 375.
    EXPECT_EQ(b->nextStepBtn()->frame(), (kit::Rect{277, 0, 98, 49}));
    EXPECT_EQ(b->nextStepBtn()->titleForState(kit::ControlStateNormal), c.next);
    EXPECT_EQ(b->nextStepBtn()->titleEdgeInsets().left, c.titleInset);
    kit::input::tap(b->goBackBtn());
    kit::input::tap(b->nextStepBtn());
    EXPECT_EQ(listener->events,
              (std::vector<std::string>{"back" + std::to_string(c.type), "next" + std::to_string(c.type)}));
    window->layoutIfNeeded();
    EXPECT_TRUE(lqtest::showsReadably(*b, {c.next}));
    // The next round puts its bar at the same place in the same window, so this one has to leave
    // first.
    b->removeFromSuperview();
  }
}

// Tapping an item must move the selection in two situations: while the old item's cell is on
// screen and can be changed directly, and while it has no cell at all and must come back
// unselected later.
TEST_F(ToolBarTest, TappingItemsMovesTheSelectionAndReportsEveryTap) {
  auto b = bar(1);
  b->setDataSource(designs(12), 0);
  b->layoutIfNeeded();
  ASSERT_TRUE(b->collectionView()->tapItemForTests(kit::IndexPath::indexPathForItem(2, 0)));
  EXPECT_EQ(b->selectedIndex(), 2);
  EXPECT_FALSE(cell<VZCameraFilterCell>(*b, 0)->didSelected());
  EXPECT_TRUE(cell<VZCameraFilterCell>(*b, 2)->didSelected());
  b->collectionView()->tapItemForTests(kit::IndexPath::indexPathForItem(2, 0));
  EXPECT_EQ(listener->events, (std::vector<std::string>{"item2", "item2"})) << "the selected item is reported again";

  // The old selection scrolled away: it shows unselected when built again.
  b->collectionView()->scrollToItemAtIndexPath(kit::IndexPath::indexPathForItem(11, 0),
                                               kit::CollectionViewScrollPosition::Right, false);
  b->layoutIfNeeded();
  // Item 2 covers x 192 to 280, while the list is now scrolled to its end at 11 × 96 + 88 = 1144
  // and shows only about the last 375 points. The missing cell is the precondition for the rest of
  // the test.
  ASSERT_FALSE(cell<VZCameraFilterCell>(*b, 2));
  b->collectionView()->tapItemForTests(kit::IndexPath::indexPathForItem(10, 0));
  // With a left inset of 10, an offset of -10 is the list's resting position at its start, which
  // brings item 2 back.
  b->collectionView()->setContentOffset({-10, 0});
  b->layoutIfNeeded();
  auto old = cell<VZCameraFilterCell>(*b, 2);
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->didSelected());
  EXPECT_EQ(old->bgImageView()->frame(), (kit::Rect{0, 0, 88, 86}));

  // Index 0 is already out of range for an empty list, so this call must neither fail nor try to
  // scroll.
  b->setDataSource(std::vector<VZToolView::Item>{}, 0);
  EXPECT_EQ(b->getNailsCountInToolView(), 0) << "an index outside the list does not scroll";
}

TEST_F(ToolBarTest, FilterCellsAndTheirPreviews) {
  auto b = bar(2);
  auto early = kit::Image::imageNamed("main_nails");
  // The preview arrives before there are any filters. The bar has to keep it by index and hand it
  // to cell 1 once setDataSource has led to that cell being built.
  b->setFilterImage(early, 1);
  // A list of strings fills the bar with VZFilterViewCell, a list of items with
  // VZCameraFilterCell.
  b->setDataSource(std::vector<std::string>{"原图", "美肤", "LOMO"}, 0);
  b->layoutIfNeeded();
  auto c0 = cell<VZFilterViewCell>(*b, 0), c1 = cell<VZFilterViewCell>(*b, 1);
  ASSERT_TRUE(c0 && c1);
  // Cell and inset together are 3 points taller than the row; the cell keeps its size.
  EXPECT_EQ(c0->frame().size, (kit::Size{67, 88}));
  EXPECT_EQ(c1->previewImgView()->image(), early);
  // Only index 1 has been given a picture so far, so cell 0 shows that previews are not mixed up
  // between cells.
  EXPECT_FALSE(c0->previewImgView()->image());
  auto late = kit::Image::imageNamed("menu_back");
  b->setFilterImage(late, 0);
  EXPECT_EQ(c0->previewImgView()->image(), late) << "a cell on screen takes it at once";
  // The selected background reaches 2 points out at the left, right and top: 67 + 4 = 71 wide. It
  // ends at -2 + 89 = 87, one point above the cell's lower edge.
  EXPECT_EQ(c0->bgView()->frame(), (kit::Rect{-2, -2, 71, 89}));
  EXPECT_EQ(c0->filterNameLbl()->frame(), (kit::Rect{0, 61, 67, 22}));
  EXPECT_EQ(c1->filterNameLbl()->textColor(), kit::Color::hex(0xCCCACA));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*b, {"原图", "美肤", "LOMO", "保存/分享"}));
}

}  // namespace
