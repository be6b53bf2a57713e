// The camera pages' header bar.
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/views/Input.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/camera/VZHeaderView.h"

namespace {

// Looks at direct subviews only and keeps their order, which is the order in which the expected
// frames are listed: left button before right.
std::vector<std::shared_ptr<kit::Button>> buttonsOf(const kit::View& view) {
  std::vector<std::shared_ptr<kit::Button>> buttons;
  for (const auto& v : view.subviews())
    if (auto b = std::dynamic_pointer_cast<kit::Button>(v)) buttons.push_back(b);
  return buttons;
}

class VZHeaderViewTest : public lqtest::WindowTest {};

// Runs each initialiser through the same checks: background, title, button frames, and which
// callback a tap reaches. A button is made only for a callback that was given, as the last case
// shows with two empty ones.
TEST_F(VZHeaderViewTest, ButtonsByInitialiserAndTheirFrames) {
  const kit::Rect frame{0, 0, 320, 44};
  int left = 0, right = 0;
  auto onLeft = [&] { ++left; };
  auto onRight = [&] { ++right; };
  // `init` picks the initialiser and `buttons` lists the expected frames; the expected number of
  // callback runs is worked out from those frames.
  struct Case {
    const char* name;
    std::function<void(VZHeaderView&)> init;
    std::vector<kit::Rect> buttons;
    kit::Color background;
  };
  const kit::Color clear = kit::Color::clearColor();
  // Right buttons end at the header's edge: 320 - 63 = 257 and 320 - 60 = 260. A height of 32 in a
  // 44-point bar leaves 6 above and below.
  const std::vector<Case> cases = {
      {"help",
       [&](VZHeaderView& h) { h.initWithFrameBlockHelp(frame, "试戴", onLeft); },
       {},
       kit::Color::hex(0x08000C)},
      {"back",
       [&](VZHeaderView& h) { h.initWithFrameBlockLeftAction(frame, "发布", onLeft); },
       {{0, 0, 88, 44}},
       clear},
      {"back+next",
       [&](VZHeaderView& h) { h.initWithFrameBlockRightNextAction(frame, "发布", onLeft, onRight); },
       {{0, 0, 88, 44}, {257, 6, 63, 32}},
       clear},
      {"cross+done",
       [&](VZHeaderView& h) { h.initWithFrameBlockRightAction(frame, "标签", onLeft, onRight); },
       {{0, 0, 88, 44}, {257, 6, 63, 32}},
       clear},
      {"right cross",
       [&](VZHeaderView& h) { h.initWithFrameLeftBackAction(frame, "标签", onRight); },
       {{260, 0, 60, 44}},
       kit::Color::hex(0x121113)},
      {"no callbacks", [&](VZHeaderView& h) { h.initWithFrameBlockRightAction(frame, "标签", {}, {}); }, {}, clear},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto header = kit::make<VZHeaderView>();
    c.init(*header);
    EXPECT_EQ(*header->backgroundColor(), c.background);
    ASSERT_TRUE(header->titleLabel());
    EXPECT_EQ(header->subviews().front(), header->titleLabel()) << "the buttons lie over the title";
    EXPECT_EQ(header->titleLabel()->frame(), frame);
    auto buttons = buttonsOf(*header);
    ASSERT_EQ(buttons.size(), c.buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->frame(), c.buttons[i]);

    // Taps go through the window, so the header has to be in it.
    window->addSubview(header);
    // The counters are shared by all cases and start afresh for each one.
    left = right = 0;
    for (const auto& b : buttons) kit::input::tap(b);
    // The middle of the bar lies between the buttons, right of 88 and left of 257, so this tap
    // must not add to either counter.
    kit::input::tap(kit::Point{160, 22});
    // A single button counts as the left one only when it starts at x = 0. "back" therefore
    // expects 1 and 0, "right cross" at x = 260 expects 0 and 1, and two buttons expect one run
    // each.
    const bool hasLeft = c.buttons.size() == 2 || (c.buttons.size() == 1 && c.buttons[0].origin.x == 0);
    EXPECT_EQ(left, hasLeft ? 1 : 0) << "the help callback is never run";
    EXPECT_EQ(right, (int)c.buttons.size() - (hasLeft ? 1 : 0));
    // Taken out so that the next case's header is the only one under the taps.
    header->removeFromSuperview();
  }
}

// The callback decides whether the button is made, but only at initialisation. Clearing it later
// leaves the button in place, and tapping it then has to be harmless.
TEST_F(VZHeaderViewTest, ConfirmButtonStaysWhenItsCallbackIsCleared) {
  int right = 0;
  auto header = kit::make<VZHeaderView>();
  header->initWithFrameBlockRightNextAction({0, 0, 375, 44}, "发布", {}, [&] { ++right; });
  ASSERT_TRUE(header->rightBtn());
  EXPECT_EQ(header->rightBtn()->titleForState(kit::ControlStateNormal), "完成");
  window->addSubview(header);
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*header, {"发布", "完成"}));
  header->setBlock_rightAction(nullptr);
  kit::input::tap(header->rightBtn());
  EXPECT_EQ(right, 0);
  // Compares the raw pointers, so this asks for the very same header and not an equal one.
  EXPECT_EQ(header->rightBtn()->superview().get(), header.get());
}

// In this form the given view is the header's only child and keeps its own frame; code that uses
// titleLabel() must expect null here.
TEST_F(VZHeaderViewTest, CustomViewFormHasNoTitle) {
  auto custom = kit::make<kit::View>();
  custom->initWithFrame({10, 2, 40, 40});
  auto header = kit::make<VZHeaderView>();
  header->initWithFrameCustomView({0, 0, 320, 44}, custom, [] {});
  EXPECT_FALSE(header->titleLabel());
  ASSERT_EQ(header->subviews().size(), 1u);
  EXPECT_EQ(header->subviews()[0], custom);
  EXPECT_EQ(custom->frame(), (kit::Rect{10, 2, 40, 40}));
}

}  // namespace
