// The banner carousel: its strip, taps and timed steps, and a refill.
#include <gtest/gtest.h>

#include <vector>

#include "kit/controls/ImageView.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "service/records/VZBannerItem.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/lists/VZPlazaCycleView.h"

namespace {

// Width of the carousel and so of one page of its strip: page p stands at offset p * 375.
constexpr double kW = 375;

// Collects the reported indices in tap order. The fixture holds the shared pointer, so resetting
// it there plays a delegate that has gone.
class Taps : public VZPlazaCycleViewDelegate {
 public:
  void onPlazaCycleViewClick(long index) override { heard.push_back(index); }
  std::vector<long> heard;
};

class BannerCarousel : public lqtest::WindowTest {
 protected:
  std::shared_ptr<VZPlazaCycleView> make() {
    auto c = kit::make<VZPlazaCycleView>();
    c->initWithFrame({0, 0, kW, 150});
    c->setDelegate(taps);
    window->addSubview(c);
    return c;
  }
  // The banners are blank but distinct objects, so comparing pointers is enough to tell which one
  // a strip entry refers to.
  static std::vector<std::shared_ptr<VZBannerItem>> banners(size_t n) {
    std::vector<std::shared_ptr<VZBannerItem>> list;
    for (size_t i = 0; i < n; ++i) list.push_back(kit::make<VZBannerItem>());
    return list;
  }
  static double x(const VZPlazaCycleView& c) { return c.focusFrame()->scrollView()->contentOffset().x; }
  // A tap on the strip's page, read where it stands.
  static void tapPage(VZPlazaCycleView& c, long page) {
    const auto& strip = c.focusFrame();
    // With its delegate detached the scroll view cannot tell the strip about the jump, so the tap
    // is read on exactly this page, even a wrap copy. The delegate is put back for whatever
    // scrolls next.
    strip->scrollView()->setDelegate({});
    strip->scrollView()->setContentOffset({kW * static_cast<double>(page), 0});
    strip->scrollView()->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(strip->self<SGFocusImageFrame>()));
    // Calls the handler directly with the last recognizer attached, so this helper depends on the
    // tap recognizer being at the end of that list.
    strip->singleTapGestureRecognizer(*strip->scrollView()->gestureRecognizers().back());
  }
  std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

TEST_F(BannerCarousel, StripTapsAndStepsForZeroOneTwoAndFiveBanners) {
  struct Row {
    size_t n;
    std::vector<size_t> strip;  // banner indices of the strip list
    long dots;                  // 0: no page control
    double stepped;             // the offset 6 seconds later
  };
  // From two banners on, the strip is the list with a copy of the last in front and a copy of the
  // first behind: five give 4,0,1,2,3,4,0, seven pages. Page 1 is then the first banner, at 375,
  // and one step leads to 750.
  const Row rows[] = {
      {0, {}, 0, 0}, {1, {0}, 0, 0}, {2, {1, 0, 1, 0}, 2, 2 * kW}, {5, {4, 0, 1, 2, 3, 4, 0}, 5, 2 * kW}};
  for (const Row& row : rows) {
    taps->heard.clear();
    auto c = make();
    const auto list = banners(row.n);
    c->fillAscrollData(list);
    const auto& strip = c->focusFrame();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->tag(), VZPlazaCycleView::kStripTag);
    EXPECT_EQ(strip->frame(), c->bounds());
    ASSERT_EQ(strip->items().size(), row.strip.size()) << row.n;
    for (size_t i = 0; i < row.strip.size(); ++i) EXPECT_EQ(strip->items()[i], list[row.strip[i]]) << row.n;
    EXPECT_EQ(strip->autoPlay(), row.n >= 2);
    // A missing page control counts as 0 dots, which is what none and one banner expect.
    EXPECT_EQ(strip->pageControl() ? strip->pageControl()->numberOfPages() : 0, row.dots) << row.n;
    EXPECT_EQ(x(*c), row.n >= 2 ? kW : 0) << "opens on the first banner";

    lqtest::clock().advance(6.5);
    EXPECT_EQ(x(*c), row.stepped) << row.n;
    lqtest::clock().advance(0.5);

    // A tap on each real banner reports its index; on a wrap copy, the banner it copies.
    const long pages = static_cast<long>(row.strip.size());
    for (long page = 0; page < pages; ++page) tapPage(*c, page);
    std::vector<long> expected;
    for (size_t i : row.strip) expected.push_back(static_cast<long>(i));
    EXPECT_EQ(taps->heard, expected) << row.n;
    c->removeFromSuperview();
  }
}

TEST_F(BannerCarousel, ARefillStartsAgainOnTheFirstBanner) {
  auto c = make();
  c->fillAscrollData(banners(5));
  lqtest::clock().advance(6.5);
  lqtest::clock().advance(6.5);
  EXPECT_EQ(x(*c), 3 * kW) << "two steps on";
  // Held weakly, since a shared pointer here would itself keep the old strip alive and make the
  // expiry check below fail.
  std::weak_ptr<SGFocusImageFrame> old = c->focusFrame();
  c->fillAscrollData(banners(2));
  EXPECT_EQ(c->dataArray().size(), 2u);
  EXPECT_EQ(x(*c), kW);
  EXPECT_EQ(c->focusFrame()->pageControl()->numberOfPages(), 2);
  EXPECT_EQ(c->focusFrame()->pageControl()->currentPage(), 0);
  EXPECT_EQ(c->subviews().size(), 1u) << "the old strip is gone";
  EXPECT_TRUE(old.expired());

  // A closed screen (the delegate gone) while the strip's timer runs: steps and taps go on quietly.
  taps.reset();
  lqtest::clock().advance(6.5);
  tapPage(*c, 1);
}

// ---- the activity tiles

}  // namespace
