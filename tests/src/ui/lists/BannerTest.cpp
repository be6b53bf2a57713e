/*
 * Drives a banner whose pictures lie on top of each other and cross-fade while a scroll area above
 * them moves. Setting the addresses builds the pictures and may start a chain of timed steps; the
 * tests then advance the fake clock and compare three views of the same position: the page
 * control's page, the scroll offset (320 a page) and the pictures' alphas. Drags, page control
 * events and taps go through the same state. A last test covers a plain item that holds a title,
 * an image address, a tag and optional data.
 */
#include <gtest/gtest.h>

#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "service/records/VZBannerItem.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/lists/ASScroll.h"
#include "ui/lists/SGFocusImageItem.h"

namespace {

// Records picture indices in tap order; the tests own it, so they can let it expire while the
// banner is still in use.
struct Taps : ASScrollViewDelegate {
  std::vector<int64_t> indices;
  void onASScrollViewSelectedIndex(int64_t index) override { indices.push_back(index); }
};

class Banner : public lqtest::WindowTest {
 protected:
  // The base set-up goes first because the banner is added to the window right away, and its steps
  // run only while it is on one.
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    banner = kit::make<ASScroll>();
    banner->initWithFrame({0, 0, 320, 150});
    window->addSubview(banner);
  }
  // Reads the alphas in picture order. Tags start at 1, so the picture at index 0 is found under
  // tag 1.
  std::vector<double> alphas() {
    std::vector<double> out;
    for (long tag = 1; tag <= static_cast<long>(banner->arrOfImages().size()); ++tag)
      out.push_back(banner->viewWithTag(tag)->alpha());
    return out;
  }
  // Advances by exactly one interval. The page control has its new page at once, but the offset
  // and the alphas are animated, so tests add 0.3 or 0.4 seconds before reading those.
  void step() { lqtest::clock().advance(ASScroll::kDefaultSwitchTimeInterval); }

  // Addresses that fail at once: the banner keeps its grey pictures.
  std::vector<std::string> urls = {"http://127.0.0.1:9/a.jpg", "http://127.0.0.1:9/b.jpg", "http://127.0.0.1:9/c.jpg"};
  std::shared_ptr<ASScroll> banner;
};

TEST_F(Banner, BuildsStackedPicturesUnderAScrollAreaAndDots) {
  kit::ScopedScreen screen({320, 568}, 2);
  banner->setArrOfImages(urls);
  EXPECT_EQ(banner->scrollview()->frame(), banner->bounds());
  // Three pages of 320 make 960.
  EXPECT_EQ(banner->scrollview()->contentSize(), (kit::Size{960, 150}));
  EXPECT_EQ(banner->pageControl()->frame(), (kit::Rect{98, 143, 122, 7}));
  EXPECT_EQ(banner->pageControl()->numberOfPages(), 3);
  EXPECT_NE(banner->pageControl()->pageIndicatorImage(), nullptr);
  EXPECT_NE(banner->pageControl()->currentPageIndicatorImage(), nullptr);
  EXPECT_EQ(alphas(), (std::vector<double>{1, 0, 0}));
  // The last subview is drawn on top, so the dots stay visible over the pictures and the scroll
  // area.
  EXPECT_EQ(banner->subviews().back(), banner->pageControl());
  // All pictures share one frame: scrolling does not move them, it changes their alphas.
  for (long tag = 1; tag <= 3; ++tag) EXPECT_EQ(banner->viewWithTag(tag)->frame(), (kit::Rect{0, 0, 320, 150}));
}

TEST_F(Banner, StepsEveryIntervalWrapsToTheFirstAndStopsWhenRemoved) {
  banner->setArrOfImages(urls);
  step();
  EXPECT_EQ(banner->pageControl()->currentPage(), 1);
  lqtest::clock().advance(0.3);
  EXPECT_EQ(banner->scrollview()->contentOffset().x, 320);
  EXPECT_EQ(alphas(), (std::vector<double>{0, 1, 0}));
  step();
  EXPECT_EQ(banner->pageControl()->currentPage(), 2);
  // The step from the last page, 2, wraps to page 0 instead of going to an offset of 960.
  step();
  lqtest::clock().advance(0.4);
  EXPECT_EQ(banner->pageControl()->currentPage(), 0);
  EXPECT_EQ(banner->scrollview()->contentOffset().x, 0);
  EXPECT_EQ(alphas(), (std::vector<double>{1, 0, 0})) << "the rewind shows only the first picture";

  banner->removeFromSuperview();
  lqtest::clock().advance(4 * ASScroll::kDefaultSwitchTimeInterval);
  EXPECT_EQ(banner->pageControl()->currentPage(), 0) << "no steps off the window";
  window->addSubview(banner);
  step();
  EXPECT_EQ(banner->pageControl()->currentPage(), 1) << "back on the window the chain goes on";
}

TEST_F(Banner, AutoScrollingIsReadWhenThePicturesAreSetAndThePageControlStopsIt) {
  // The order matters: the flag has to be off before the pictures are set, as setting them is what
  // starts the chain. The second banner below does it the other way round.
  banner->setAutoScrolling(false);
  banner->setArrOfImages(urls);
  step();
  EXPECT_EQ(banner->pageControl()->currentPage(), 0);
  EXPECT_TRUE(banner->didEndAnimate());

  auto other = kit::make<ASScroll>();
  other->initWithFrame({0, 0, 320, 150});
  window->addSubview(other);
  other->setArrOfImages(urls);
  other->setAutoScrolling(false);
  step();
  EXPECT_EQ(other->pageControl()->currentPage(), 1) << "set after the pictures: the chain runs on";
  other->pageControl()->setCurrentPage(2);
  // Setting the page in code is followed by the event a user's touch would send; the event is what
  // the banner listens to. Page 2 then stands at 2 * 320 = 640.
  other->pageControl()->sendActionsForControlEvents(kit::ControlEventValueChanged);
  lqtest::clock().advance(0.4);
  EXPECT_EQ(other->scrollview()->contentOffset().x, 640);
  // Two intervals tell a stopped chain from a running one: from page 2 it would have gone to 0 and
  // then to 1.
  step();
  step();
  EXPECT_EQ(other->pageControl()->currentPage(), 2) << "stopped for good";

  // One picture: the step lands on page 0 again.
  auto single = kit::make<ASScroll>();
  single->initWithFrame({0, 0, 320, 150});
  single->setArrOfImages({urls[0]});
  step();
  EXPECT_EQ(single->pageControl()->currentPage(), 0);
  EXPECT_EQ(single->scrollview()->contentOffset().x, 0);
}

TEST_F(Banner, DraggingBackCrossFadesAndTapsReportTheShownPicture) {
  banner->setArrOfImages(urls);
  step();
  lqtest::clock().advance(0.3);
  banner->cancelScrollAnimation();

  // Dragging 160 to the right from page 1 takes the offset from 320 to 160, halfway between the
  // first two pictures, hence 0.5 for both.
  banner->scrollview()->dragForTests({160, 0}, {}, 1);
  EXPECT_EQ(banner->scrollview()->contentOffset(), (kit::Point{160, 0}));
  EXPECT_EQ(alphas(), (std::vector<double>{0.5, 0.5, 0})) << "second fading out, first fading in";
  lqtest::clock().advance(1);
  EXPECT_EQ(banner->pageControl()->currentPage(), 1) << "settled back on page 1";

  // From 320 a drag of 300 leaves the offset at 20, close enough to the start to settle on page 0.
  banner->scrollview()->dragForTests({300, 0}, {}, 1);
  lqtest::clock().advance(1);
  EXPECT_EQ(banner->pageControl()->currentPage(), 0);

  auto taps = std::make_shared<Taps>();
  banner->onImaegeViewTapped();  // no delegate: nothing
  banner->setDelegate(taps);
  banner->pageControl()->setCurrentPage(2);
  banner->onImaegeViewTapped();
  // The reported index is the page, counted from 0, not the picture's tag, which would be 3.
  EXPECT_EQ(taps->indices, std::vector<int64_t>{2});
  taps.reset();
  banner->onImaegeViewTapped();  // the delegate is not kept alive by the banner
}

TEST(FocusImageItem, HoldsItsEntry) {
  auto item = SGFocusImageItem::itemWithTitle("新品", "http://img/1.jpg", 3);
  EXPECT_EQ(item->title(), "新品");
  EXPECT_EQ(item->image(), "http://img/1.jpg");
  EXPECT_EQ(item->tag(), 3);
  EXPECT_EQ(item->data(), nullptr);
  item->setData(kit::make<VZBannerItem>());
  EXPECT_NE(item->data(), nullptr);
}

}  // namespace
