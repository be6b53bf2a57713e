/*
 * Checks a banner carousel whose item list already contains its wrap copies: the last banner is
 * repeated in front and the first one behind. Four items b1, b0, b1, b0 thus stand for two real
 * banners, b0 at one page width and b1 at two. Landing on a copy jumps to the real banner, and
 * page dots and reported taps count real banners from 0. Auto-play steps are driven by the fake
 * clock and must end when the carousel leaves its window.
 */
#include <gtest/gtest.h>

#include "kit/core/Make.h"
#include "kit/views/Window.h"
#include "service/records/VZBannerItem.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/lists/SGFocusImageFrame.h"

namespace {

constexpr double kW = 375;  // the default screen's width

class Taps : public SGFocusImageFrameDelegate {
 public:
  void foucusImageFrame(SGFocusImageFrame&, long index) override { heard.push_back(index); }
  std::vector<long> heard;
};

class Carousel : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    b0 = kit::make<VZBannerItem>();
    b1 = kit::make<VZBannerItem>();
  }

  std::shared_ptr<SGFocusImageFrame> make(std::vector<std::shared_ptr<kit::Object>> items, bool autoPlay) {
    auto c = kit::make<SGFocusImageFrame>();
    c->initWithFrame({0, 0, kW, 150}, taps, std::move(items), autoPlay);
    window->addSubview(c);
    return c;
  }
  double x(const SGFocusImageFrame& c) const { return c.scrollView()->contentOffset().x; }
  // Puts the carousel on any page, copies included, and calls its tap handler directly. The
  // delegate has to be back in place only after the offset is set; otherwise offset 0 would jump
  // to the real banner before the tap is read.
  void tapAt(SGFocusImageFrame& c, double offset) {
    c.scrollView()->setDelegate({});  // read the page as it stands, without wrap jumps
    c.scrollView()->setContentOffset({offset, 0});
    c.scrollView()->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(c.self<SGFocusImageFrame>()));
    c.singleTapGestureRecognizer(*c.scrollView()->gestureRecognizers().back());
  }

  std::shared_ptr<Taps> taps = std::make_shared<Taps>();
  std::shared_ptr<VZBannerItem> b0, b1;
};

TEST_F(Carousel, PagesForZeroToFourItems) {
  struct Row {
    size_t n;
    double offset;
    long dots;   // -1: no page control
    bool moves;  // auto-play has moved it 6 s later (one banner: it lands on itself again)
  };
  // Four items leave two real banners, hence two dots and a start at the second page. Three items
  // leave one real banner between its copies: it also starts at one page width, but has no dots.
  // With none or one the offset stays 0.
  const Row rows[] = {{0, 0, -1, false}, {1, 0, -1, false}, {2, kW, -1, true}, {3, kW, -1, false}, {4, kW, 2, true}};
  for (const Row& row : rows) {
    std::vector<std::shared_ptr<kit::Object>> items;
    // Even positions get b1 and odd ones b0, so four items come out as b1, b0, b1, b0, the layout
    // with wrap copies.
    for (size_t i = 0; i < row.n; ++i) items.push_back(i % 2 ? b0 : b1);
    auto c = make(items, true);
    EXPECT_EQ(x(*c), row.offset) << row.n;
    EXPECT_EQ(c->scrollView()->contentSize().width, kW * static_cast<double>(row.n)) << row.n;
    EXPECT_EQ(c->scrollView()->subviews().size() >= row.n, true) << "one page view per banner";
    if (row.dots < 0) {
      EXPECT_FALSE(c->pageControl()) << row.n;
    } else {
      ASSERT_TRUE(c->pageControl());
      EXPECT_EQ(c->pageControl()->numberOfPages(), row.dots);
      EXPECT_EQ(c->pageControl()->currentPage(), 0);
      EXPECT_EQ(c->pageControl()->frame(), (kit::Rect{kW - 215, 130, 200, 20}));
    }
    const double before = x(*c);
    // The step comes at 6 s; the extra half second lets its slide finish before the offset is
    // compared.
    lqtest::clock().advance(6.5);
    EXPECT_EQ(x(*c) != before, row.moves) << row.n;
    c->removeFromSuperview();
  }
}

TEST_F(Carousel, WrapCopiesJumpToTheRealBanners) {
  auto c = make({b1, b0, b1, b0}, false);
  c->scrollView()->setContentOffset({0, 0});  // back from b0 onto the leading copy of b1
  EXPECT_EQ(x(*c), 2 * kW) << "the real b1";
  EXPECT_EQ(c->pageControl()->currentPage(), 1);
  c->scrollView()->setContentOffset({3 * kW, 0});  // on from b1 onto the trailing copy of b0
  EXPECT_EQ(x(*c), kW) << "the real b0";
  EXPECT_EQ(c->pageControl()->currentPage(), 0);

  // Index 9 is far beyond the two real banners and is held to the last one. The scroll is
  // animated, so the clock has to run before the offset is read.
  c->scrollToIndex(9);
  lqtest::clock().advance(0.5);
  EXPECT_EQ(x(*c), 2 * kW) << "past the banners shows the last one";
  EXPECT_EQ(c->pageControl()->currentPage(), 1);
}

TEST_F(Carousel, TapsReportTheRealBannerWithOrWithoutAutoPlay) {
  for (bool autoPlay : {false, true}) {
    taps->heard.clear();
    auto c = make({b1, b0, b1, b0}, autoPlay);
    // Visits b0, b1, the leading copy of b1 and the trailing copy of b0, which must report 0, 1,
    // 1, 0: a copy answers with the index of its real banner.
    for (double page : {1.0, 2.0, 0.0, 3.0}) tapAt(*c, page * kW);
    EXPECT_EQ(taps->heard, (std::vector<long>{0, 1, 1, 0})) << "auto-play " << autoPlay;
    c->removeFromSuperview();
  }
  taps->heard.clear();
  auto single = make({b0}, true);
  tapAt(*single, 0);
  // One banner with both its copies: the real one is the middle page, and it reports 0 just as the
  // lone banner without copies does.
  auto one = make({b0, b0, b0}, false);
  tapAt(*one, kW);
  EXPECT_EQ(taps->heard, (std::vector<long>{0, 0}));
}

TEST_F(Carousel, AutoPlayStopsOutOfTheWindow) {
  auto c = make({b1, b0, b1, b0}, true);
  lqtest::clock().advance(6.5);
  EXPECT_EQ(x(*c), 2 * kW);
  c->removeFromSuperview();
  lqtest::clock().advance(30);
  EXPECT_EQ(x(*c), 2 * kW) << "no steps while out of the window";
  window->addSubview(c);
  lqtest::clock().advance(6.5);
  EXPECT_EQ(x(*c), kW) << "stepping again, wrapping from b1 to b0";
  std::weak_ptr<SGFocusImageFrame> weak = c;
  c->removeFromSuperview();
  // The window has already let go of the view, so this drops the last owner the test knows of; a
  // timer or delayed step holding a strong reference would keep the weak pointer alive.
  c.reset();
  EXPECT_TRUE(weak.expired()) << "pending steps do not keep it alive";
}

TEST_F(Carousel, LeavingTheWindowDuringAStepStopsAutoPlay) {
  auto c = make({b1, b0, b1, b0}, true);
  lqtest::clock().advance(6.1);  // the step's slide to b1 is under way
  c->removeFromSuperview();
  // Lets the interrupted slide run out first, so that the position recorded next is the resting
  // one. The 30 s after it would cover several steps if auto-play had survived.
  lqtest::clock().advance(1);
  const double settled = x(*c);
  lqtest::clock().advance(30);
  EXPECT_EQ(x(*c), settled) << "the slide's last scroll events start no new steps";
}

}  // namespace
