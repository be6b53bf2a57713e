// The change count that a host draws by: what a person may see moves it, nothing else does.
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Changes.h"
#include "kit/core/Make.h"
#include "kit/views/Animation.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"

namespace {

using kit::changes::count;

TEST(Changes, DrawnPropertiesTreeAndNeedsDisplayMoveTheCount) {
  auto parent = kit::make<kit::View>();
  parent->initWithFrame({0, 0, 100, 100});
  auto child = kit::make<kit::View>();
  child->initWithFrame({0, 0, 10, 10});
  auto label = kit::make<kit::Label>();
  label->initWithFrame({0, 0, 50, 20});
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"frame",
       [&] {
         child->setFrame({5, 5, 10, 10});
       }},
      {"background", [&] { child->setBackgroundColor(kit::Color::redColor()); }},
      {"alpha", [&] { child->setAlpha(0.5); }},
      {"hidden", [&] { child->setHidden(true); }},
      {"corner radius", [&] { child->layer()->setCornerRadius(4); }},
      {"added", [&] { parent->addSubview(child); }},
      {"removed", [&] { child->removeFromSuperview(); }},
      {"label text", [&] { label->setText("你好"); }},
      {"needs display", [&] { label->setNeedsDisplay(); }},
  };
  // The cases run in their listed order on the same views: the child has to be added before its
  // removal can count as a change.
  for (const auto& c : cases) {
    auto before = count();
    c.change();
    // Any increase will do, because one setter may move the count by more than one.
    EXPECT_GT(count(), before) << c.what;
  }
  // Taken once after the last change, so the reads below are measured on their own.
  auto still = count();
  (void)child->frame(), (void)label->text(), (void)parent->subviews();
  EXPECT_EQ(count(), still) << "reading changes nothing";
}

TEST(Changes, ARunningAnimationMovesTheCountUntilItEnds) {
  auto view = kit::make<kit::View>();
  view->initWithFrame({0, 0, 10, 10});
  auto fade = kit::BasicAnimation::animationWithKeyPath("opacity");
  fade->setFromValue(1.0);
  fade->setToValue(0.0);
  fade->setDuration(0.5);
  view->layer()->addAnimation(fade, "fade");
  EXPECT_TRUE(kit::changes::animating());
  auto a = count();
  EXPECT_NE(count(), a) << "every read is a new step of the animation";
  // The fade lasts 0.5 s, so this goes past its end.
  lqtest::clock().advance(0.6);
  EXPECT_FALSE(kit::changes::animating());
  // The old value was read while the animation ran, so a fresh one is needed before two reads can
  // be compared.
  a = count();
  EXPECT_EQ(count(), a);

  // An animation dropped with its layer stops counting too.
  auto endless = kit::BasicAnimation::animationWithKeyPath("opacity");
  // So many repeats that the animation cannot run out; what ends it below is the loss of its
  // layer.
  endless->setRepeatCount(1e30f);
  view->layer()->addAnimation(endless, "spin");
  EXPECT_TRUE(kit::changes::animating());
  // This is the test's one reference to the view. The clock stands still here, so the count of
  // running animations has to drop through destruction and not through time.
  view.reset();
  EXPECT_FALSE(kit::changes::animating());
}

TEST(AccessibilityLabel, DefaultsToTheShownTextUnlessOneIsStored) {
  auto plain = kit::make<kit::View>();
  plain->initWithFrame({});
  auto label = kit::make<kit::Label>();
  label->initWithFrame({});
  label->setText("附近");
  auto button = kit::make<kit::Button>();
  button->initWithFrame({});
  button->setTitle("登录", kit::ControlStateNormal);
  EXPECT_EQ(plain->accessibilityLabel(), "");
  EXPECT_EQ(label->accessibilityLabel(), "附近");
  EXPECT_EQ(button->accessibilityLabel(), "登录");
  button->setSelected(true);
  // The button is already selected when this title arrives, so the label must follow the title of
  // the current state, not the one set first.
  button->setTitle("已登录", kit::ControlStateSelected);
  EXPECT_EQ(button->accessibilityLabel(), "已登录") << "the title of the button's state";
  label->setAccessibilityLabel("附近的店");
  plain->setAccessibilityLabel("返回");
  EXPECT_EQ(label->accessibilityLabel(), "附近的店");
  EXPECT_EQ(plain->accessibilityLabel(), "返回");
  // Clearing the stored label brings back the shown text; the text itself was never overwritten.
  label->setAccessibilityLabel(std::nullopt);
  EXPECT_EQ(label->accessibilityLabel(), "附近");
}

}  // namespace
