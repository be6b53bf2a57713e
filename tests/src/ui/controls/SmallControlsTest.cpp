/*
 * Exercises a countdown button, a titled card view, a label that shrinks to its text and a scroll
 * view with a top inset. The countdown tests move time by hand through lqtest::clock() and watch
 * the button through its normal-state title, its touch flag and its timeout. The layout tests
 * initialise a view with a known frame, inside a fake screen or fixed text measuring where the
 * result depends on them, and compare exact geometry.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Make.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"
#include "ui/controls/VZCustomView.h"
#include "ui/controls/countDownButton.h"
#include "ui/controls/topAlignLabel.h"
#include "ui/lists/VScrollView.h"

namespace {

std::string title(const countDownButton& b) {
  return b.titleForState(kit::ControlStateNormal).value_or("<none>");
}

TEST(CountDown, CountsFiveSecondsThenShowsTheEndTitle) {
  auto b = kit::make<countDownButton>();
  b->initWithFrame({0, 0, 100, 30});
  b->setTitle(std::string("获取验证码"), kit::ControlStateNormal);
  b->setEndTitle("重新获取");
  b->setTimeout(5);
  b->setStart(true);
  // The first entry is taken before the clock moves, because the start itself writes "5秒"; five
  // ticks then add 4 down to 1 and the end title, six entries in all.
  std::vector<std::string> seen{title(*b)};
  EXPECT_FALSE(b->isUserInteractionEnabled()) << "no touches while counting";
  for (int s = 0; s < 5; ++s) {
    lqtest::clock().advance(1);
    seen.push_back(title(*b));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"5秒", "4秒", "3秒", "2秒", "1秒", "重新获取"}));
  EXPECT_TRUE(b->isUserInteractionEnabled());
  EXPECT_EQ(b->timeout(), 0);
  EXPECT_FALSE(b->isCounting());

  // The finished count left the timeout at 0, and a start from below 1 falls back to 120.
  b->setStart(true);
  EXPECT_EQ(title(*b), "120秒") << "a new start counts 120 s";
}

TEST(CountDown, TimeoutDefaultsAndRestarts) {
  auto b = kit::make<countDownButton>();
  b->initWithFrame({0, 0, 100, 30});
  b->setTimeout(0);
  EXPECT_EQ(b->timeout(), 120);
  b->setTimeout(-3);
  b->startCountDown();
  EXPECT_EQ(title(*b), "120秒") << "below 1 at the start becomes 120";

  // A second start replaces the running count: each second counts once.
  b->setTimeout(10);
  b->startCountDown();
  lqtest::clock().advance(3);
  EXPECT_EQ(title(*b), "7秒");
  // The stored timeout is the number the next tick will print, one less than the title: the start
  // shows 10 and stores 9, so three ticks later the title says 7 and the store holds 6.
  EXPECT_EQ(b->timeout(), 6);

  // NO during a count shows the idle title until the next tick writes the seconds again.
  b->setStart(false);
  EXPECT_EQ(title(*b), "获取验证码");
  EXPECT_TRUE(b->isUserInteractionEnabled());
  lqtest::clock().advance(1);
  EXPECT_EQ(title(*b), "6秒");
  EXPECT_FALSE(b->isUserInteractionEnabled());

  // The title is at 6, so five ticks print 5 down to 1 and the sixth ends the count; the remaining
  // four must change nothing.
  lqtest::clock().advance(10);
  EXPECT_EQ(title(*b), "") << "no end title: an empty title";
}

TEST(CountDown, LeavingTheWindowEndsTheCount) {
  auto window = lqtest::keyWindow();
  auto b = kit::make<countDownButton>();
  b->initWithFrame({0, 0, 100, 30});
  b->setEndTitle("重新获取");
  window->addSubview(b);
  b->setStart(true);
  // No clock step follows, so the removal itself has to end the count and write the end title.
  b->removeFromSuperview();
  EXPECT_FALSE(b->isCounting());
  EXPECT_EQ(title(*b), "重新获取");
  EXPECT_TRUE(b->isUserInteractionEnabled());
  window->setHidden(true);
}

TEST(SmallViews, CardTitleAndLineByScreenWidth) {
  for (double width : {375.0, 414.0}) {
    kit::ScopedScreen screen({width, 736}, width > 375 ? 3 : 2);
    auto card = kit::make<VZCustomView>();
    card->initWithFrame({0, 0, width, 120});
    EXPECT_EQ(card->title_Label()->frame(), (kit::Rect{15, 0, 190, 33}));
    EXPECT_EQ(card->title_Label()->textColor(), colorWithHex(0x999999));
    EXPECT_EQ(card->title_Label()->font(), kit::Font::named("FZLanTingHeiS-EL-GB", 15));
    EXPECT_EQ(card->lineView()->frame(), (kit::Rect{15, 33, width - 30, 0.5}));
    ASSERT_TRUE(card->lineView()->image()) << width;
    EXPECT_EQ(card->lineView()->image()->scale(), width > 375 ? 3 : 2) << width;
    EXPECT_TRUE(card->clipsToBounds());
    EXPECT_EQ(card->backgroundColor(), kit::Color::whiteColor());
  }
}

TEST(SmallViews, TopAlignedLabelFitsItsHeightOnly) {
  lqtest::FixedTextMeasuring measuring;  // 10 pt: CJK 10 wide, lines 12 high
  auto label = kit::make<topAlignLabel>();
  label->initWithFrame({20, 30, 100, 200});
  label->setFont(kit::Font::named("FZLanTingHeiS-EL-GB", 10));
  label->setNumberOfLines(0);
  // The label resizes itself while rotated, and the frame is compared only after the transform is
  // back to identity, where it equals the laid-out rectangle.
  label->setTransform(kit::AffineTransform::rotation(0.5));
  // At 10 wide each, 15 characters need 150 in a width of 100, so they wrap as 10 and 5: two lines
  // of 12 make 24.
  label->setText("一二三四五六七八九十一二三四五");  // 15 characters: two lines
  EXPECT_EQ(label->transform(), kit::AffineTransform::rotation(0.5)) << "the rotation stays";
  label->setTransform(kit::AffineTransform{});
  EXPECT_EQ(label->frame().origin, (kit::Point{20, 30}));
  EXPECT_EQ(label->frame().size.width, 100);
  EXPECT_NEAR(label->frame().size.height, 24, 0.5);
  label->setText("一");
  EXPECT_NEAR(label->frame().size.height, 12, 0.5);
}

TEST(SmallViews, FormScrollViewReservesTheBarBand) {
  auto scroll = kit::make<VScrollView>();
  scroll->initWithFrame({0, 0, 320, 480});
  EXPECT_EQ(scroll->contentInset(), (kit::EdgeInsets{64, 0, 0, 0}));
  auto button = kit::make<kit::View>();
  EXPECT_TRUE(scroll->touchesShouldCancelInContentView(button.get()));

  // The version must be in place before the second view is initialised, since the expected inset
  // depends on it: 64 at the top for the first view, none under 6.1.
  kit::Device::current().setSystemVersionForTests("6.1");
  auto old = kit::make<VScrollView>();
  old->initWithFrame({0, 0, 320, 480});
  EXPECT_EQ(old->contentInset(), kit::EdgeInsets{});
}

}  // namespace
