/*
 * Tests a segment bar whose items either carry a sliding indicator, open a drop-down or act as
 * plain buttons. The bar asks a data source for item types, states and titles, tells a delegate
 * before and after a selection, and orders the drop-down to show or hide. The fakes for these
 * roles write to one shared journal, so a test can compare the exact order of calls across them.
 * The last test lays out a single item without a bar.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Log.h"
#include "kit/core/Make.h"
#include "kit/graphics/ImageCV.h"
#include "kit/views/Animation.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"
#include "ui/controls/VZExtendSegmentView.h"

namespace {

// Points at the running fixture's call list between SetUp and TearDown. The fakes write through it
// without a null check, so they must not be called outside that span.
std::vector<std::string>* journal = nullptr;

// The area chooser under the bar: records what the bar asks of it.
class DropDown : public VZSelectionViewProtocal {
 public:
  void showInView(const std::shared_ptr<kit::View>& view, bool animated) override {
    showing = true;
    shownIn = view;
    journal->push_back(std::string("show ") + (animated ? "animated" : "at once"));
  }
  void hideWithAnimated(bool animated) override {
    showing = false;
    journal->push_back(std::string("hide ") + (animated ? "animated" : "at once"));
  }
  bool showingInSuperView() const override { return showing; }
  // What the fake reports to the bar. A test may set it directly to make it disagree with the
  // item's state.
  bool showing = false;
  std::weak_ptr<kit::View> shownIn;  // weak: the window holds the bar that holds this
};

// The shop list: an area item, two sort items, a price item and a filter button.
class ShopList : public VZExtendSegmentViewDataSource, public VZExtendSegmentViewDelegate {
 public:
  long numberOfSegmentInView(VZExtendSegmentView&) override { return 5; }
  long viewTypeForSegmentAtIndex(VZExtendSegmentView&, long index) override {
    // By position: 1 opens the drop-down, 2 and 3 carry the indicator, and 0 is a plain button.
    static const long types[] = {1, 2, 2, 3, 0};
    return types[index];
  }
  std::vector<long> stateArrayForSegmentAtIndex(VZExtendSegmentView&, long index) override {
    if (index == 0) return {0, 1};
    // State 0 is the resting state. Taps on the price item alternate between 3 and 4 and don't
    // return to 0, which happens when another item takes the indicator.
    if (index == 3) return {0, 3, 4};
    if (index == 4) return {0};
    return {0, 2};
  }
  std::optional<std::string> titileForSegmentAtIndex(VZExtendSegmentView&, long index, long state) override {
    // Read afresh at each request, so changing the area shows up once the bar asks for the title
    // again.
    if (index == 0) return area;
    return "T" + std::to_string(index) + "/" + std::to_string(state);
  }
  void willSelectedSegmentView(VZExtendSegmentView&, VZExtendItemView&, long index) override {
    journal->push_back("will " + std::to_string(index));
  }
  void didSelectedSegmentView(VZExtendSegmentView&, VZExtendItemView&, long index) override {
    journal->push_back("did " + std::to_string(index));
  }
  std::string area = "全城";
};

class DropDownBar : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = &calls;
    window = lqtest::keyWindow();
    bar = kit::make<VZExtendSegmentView>();
    // Five items share 375 points, 75 each. The bar starts with item 1 carrying the indicator in
    // state 2.
    bar->initWithFrame({0, 64, 375, 40}, 1, 2, owner, owner);
    bar->setExtendView(dropDown);
    bar->setSuperView(window);
    window->addSubview(bar);
  }
  void TearDown() override {
    window->setHidden(true);
    journal = nullptr;
  }
  std::shared_ptr<VZExtendItemView> item(size_t i) { return bar->items()[i]; }
  void tap(size_t i) {
    // Drops earlier entries, so that the journal holds what this one tap caused.
    calls.clear();
    kit::input::tap(item(i));
  }

  std::vector<std::string> calls;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<ShopList> owner = std::make_shared<ShopList>();
  std::shared_ptr<DropDown> dropDown = std::make_shared<DropDown>();
  std::shared_ptr<VZExtendSegmentView> bar;
};

TEST_F(DropDownBar, SortItemsMoveTheIndicator) {
  ASSERT_EQ(bar->items().size(), 5u);
  EXPECT_EQ(item(1)->frame(), (kit::Rect{75, 0, 75, 38}));
  EXPECT_EQ(bar->currentIndicatorView(), item(1));
  const double w1 = item(1)->indicatorWidth();
  // Centred under item 1, at 75 + 37.5 = 112.5. The indicator takes the lowest 2 of the bar's 40
  // points, which leaves 38 for the items.
  EXPECT_EQ(bar->indicatorView()->frame(), (kit::Rect{112.5 - w1 / 2, 38, w1, 2}));
  EXPECT_FALSE(bar->indicatorView()->isHidden());
  EXPECT_EQ(bar->indicatorView()->backgroundColor(), kit::Color::redColor());
  EXPECT_EQ(item(1)->titleLbl()->textColor(), colorWithHex(0xFF4770));
  EXPECT_EQ(item(1)->title(), "T1/2");

  tap(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"will 2", "did 2"}));
  EXPECT_EQ(item(1)->state(), 0);
  EXPECT_EQ(item(1)->titleLbl()->textColor(), colorWithHex(0x333333));
  EXPECT_EQ(item(2)->state(), 2);
  EXPECT_EQ(item(2)->titleLbl()->textColor(), colorWithHex(0xFF4770));
  // The new centre can be read at once although the slide takes 0.5 s, because the view already
  // holds the end value.
  EXPECT_EQ(bar->indicatorView()->center().x, item(2)->center().x);
  auto slide = bar->indicatorView()->layer()->animationForKey("position");
  ASSERT_TRUE(slide);
  EXPECT_EQ(slide->duration(), 0.5);

  tap(2);
  EXPECT_TRUE(calls.empty()) << "an active sort item stays; nobody hears of it";

  std::vector<long> price;
  for (int i = 0; i < 5; ++i) {
    tap(3);
    price.push_back(item(3)->state());
  }
  EXPECT_EQ(price, (std::vector<long>{3, 4, 3, 4, 3}));
}

TEST_F(DropDownBar, DropDownOpensAndClosesAroundTheIndicator) {
  // The second round proves that closing restores everything that opening needs.
  for (int cycle = 0; cycle < 2; ++cycle) {
    tap(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"will 0", "show animated", "did 0"})) << cycle;
    EXPECT_EQ(dropDown->shownIn.lock(), window);
    EXPECT_TRUE(bar->indicatorView()->isHidden());
    EXPECT_EQ(item(1)->state(), 0) << "the indicator item waits in state 0";
    // Opening puts the indicator item into state 0 and keeps its former state here, so that
    // closing can give it back.
    EXPECT_EQ(bar->currentIndicatorViewState(), 2);

    tap(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"will 0", "hide animated", "did 0"})) << cycle;
    EXPECT_EQ(item(1)->state(), 2) << "back with its saved state";
    EXPECT_FALSE(bar->indicatorView()->isHidden());
    EXPECT_FALSE(bar->currentExtendView());
  }

  // A plain item closes an open drop-down and brings the indicator back.
  tap(0);
  tap(4);
  // The drop-down is hidden before the delegate hears of the new selection.
  EXPECT_EQ(calls, (std::vector<std::string>{"hide animated", "will 4", "did 4"}));
  EXPECT_EQ(item(0)->state(), 0);
  EXPECT_EQ(item(1)->state(), 2);
  EXPECT_FALSE(bar->indicatorView()->isHidden());

  // The owner closes it after a choice; the item asks for its new title.
  tap(0);
  owner->area = "朝阳区";
  calls.clear();
  bar->closeCurrentExtendViewAfterDataSourceChange();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide animated"}));
  EXPECT_EQ(item(0)->title(), "朝阳区");
  EXPECT_EQ(item(0)->state(), 0);
  EXPECT_EQ(item(1)->state(), 2);
  EXPECT_FALSE(bar->indicatorView()->isHidden());

  // An indicator item closes it too and takes the indicator with its next state.
  tap(0);
  tap(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"hide animated", "will 2", "did 2"}));
  EXPECT_EQ(item(2)->state(), 2);
  // The indicator moved to item 2, so item 1 doesn't get its saved state back, unlike after a tap
  // on a plain item.
  EXPECT_EQ(item(1)->state(), 0);

  // Without a drop-down, closing asks nothing of anyone and leaves the selected item alone.
  bar->setExtendView(nullptr);
  calls.clear();
  bar->closeCurrentExtendViewAfterDataSourceChange();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(item(2)->state(), 2);
}

TEST_F(DropDownBar, MismatchedDropDownIsReportedAndTheTapGoesOn) {
  kit::ConsoleCaptureForTests console;
  tap(0);
  tap(2);                    // closes it; the area item stays the current one
  dropDown->showing = true;  // on screen again behind the bar's back
  tap(0);
  EXPECT_TRUE(console.contains("error: 扩展视图与对应item的状态不匹配!"));
  // The area item was in state 0 while the drop-down claimed to be on screen. The bar logs the
  // disagreement and still shows the drop-down, so the two match again.
  EXPECT_EQ(calls, (std::vector<std::string>{"will 0", "show animated", "did 0"}));
  EXPECT_EQ(item(0)->state(), 1);
}

TEST(DropDownItem, TitleAndImageLayout) {
  lqtest::FixedTextMeasuring measuring;  // 14 pt Latin: 7 wide
  auto image = kit::imageFromMat(cv::Mat(10, 10, CV_8UC4, cv::Scalar::all(255)));
  struct Row {
    const char* title;
    bool withImage;
    kit::Rect titleFrame;
    kit::Rect imageFrame;
  };
  // Title, gap of 3 and image are centred together in 125 points: 28 + 3 + 10 = 41, and (125 - 41)
  // / 2 = 42. The 21 letters would need 147, so the title is cut to 104 beside an image or 117
  // alone, starting at 5. Without an image the image frame is empty, at the title's right end and
  // half the height.
  const Row rows[] = {
      {"ABCD", true, {42, 0, 28, 38}, {73, 14, 10, 10}},
      {"ABCDEFGHIJKLMNOPQRSTU", true, {5, 0, 104, 38}, {112, 14, 10, 10}},
      {"ABCDEFGHIJKLMNOPQRSTU", false, {5, 0, 117, 38}, {122, 19, 0, 0}},
      {"", false, {62.5, 0, 0, 38}, {62.5, 19, 0, 0}},
  };
  for (const Row& row : rows) {
    auto item = kit::make<VZExtendItemView>();
    item->initWithFrame({0, 0, 125, 38}, {}, {}, 0, 0, {0});
    item->resetTitleLblWith(std::string(row.title), row.withImage ? image : nullptr);
    EXPECT_EQ(item->titleLbl()->frame(), row.titleFrame) << row.title;
    EXPECT_EQ(item->imageView()->frame(), row.imageFrame) << row.title;
    // The gap counts towards the indicator only when there is an image: 28 + 10 + 3 = 41 in the
    // first row.
    EXPECT_EQ(item->indicatorWidth(), row.titleFrame.size.width + row.imageFrame.size.width + (row.withImage ? 3 : 0));
  }
}

}  // namespace
