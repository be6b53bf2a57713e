/*
 * Exercises two code-request controls on their own, without an account page around them: a button
 * with a turning arrow and a pop-up menu offering two kinds of code. The button is built in the
 * fixture's window, driven by its state methods or a tap, and read back through colour, title and
 * arrow transform. The menu is paired with a recording delegate and followed from zero height to
 * open, closed and removed. Turning and closing are animated, so the place of a settle call
 * decides which stage an expectation sees.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "AccountFixture.h"
#include "account/VZGetVerificationCodeButton.h"
#include "account/VZMessageAndVoiceCodeView.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "kit/views/Animation.h"

namespace {

class CodeControls : public accounttest::AccountFixture {
 protected:
  std::shared_ptr<VZGetVerificationCodeButton> makeButton(VZGetVerificationCodeButton::Block block) {
    auto button = kit::make<VZGetVerificationCodeButton>();
    button->initWithFrame({20, 100, 110, 32}, std::move(block));
    window->addSubview(button);
    return button;
  }
  // Recovers the angle from the matrix: a rotation by t stores cos t in a and sin t in b. A
  // quarter turn has a = 0 and b = 1, giving pi / 2; an unturned view has a = 1 and b = 0, giving
  // 0.
  static double turn(const kit::View& view) {
    const kit::AffineTransform t = view.transform();
    return std::atan2(t.b, t.a);
  }
  // Yields 0 when no animation is attached, so a turn that was not animated fails the comparison
  // with 0.3 instead of looking up a missing key.
  static double turnSeconds(const kit::View& view) {
    const auto keys = view.layer()->animationKeys();
    return keys.empty() ? 0 : view.layer()->animationForKey(keys.front())->duration();
  }
};

// The rows share one button and their order matters. The two arrow rows expect "59秒" and centred
// text because they keep what the "seconds" row set; only "disable" brings back the first title
// and left alignment.
TEST_F(CodeControls, TheButtonShowsTheLookOfItsLastStateOperation) {
  auto button = makeButton(nullptr);
  struct Row {
    const char* name;
    std::function<void()> apply;
    uint32_t background;
    bool arrow, tappable;
    const char* title;
    kit::ControlContentHorizontalAlignment alignment;
  } rows[] = {
      {"enable", [&] { button->setEnableCodeButton(); }, 0xFF4770, true, true, "获取验证码",
       kit::ControlContentHorizontalAlignment::Left},
      {"seconds", [&] { button->setShowNumberWith("59秒"); }, 0xFF4770, false, false, "59秒",
       kit::ControlContentHorizontalAlignment::Center},
      {"turned down", [&] { button->setUpDownImageView(); }, 0xFBAEBF, true, true, "59秒",
       kit::ControlContentHorizontalAlignment::Center},
      {"turned back", [&] { button->setUpRightIamgeView(); }, 0xFF4770, true, true, "59秒",
       kit::ControlContentHorizontalAlignment::Center},
      {"disable", [&] { button->setUnEnableCodeButton(); }, 0xFBAEBF, true, false, "获取验证码",
       kit::ControlContentHorizontalAlignment::Left},
  };
  EXPECT_EQ(button->backgroundColor(), colorWithHex(0xFBAEBF)) << "a new button is disabled";
  EXPECT_FALSE(button->getCodeButton()->isEnabled());
  EXPECT_EQ(button->getCodeButton()->currentTitle().value_or(""), "获取验证码");
  EXPECT_FALSE(button->pullDownImageView()->isHidden());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.apply();
    EXPECT_EQ(button->backgroundColor(), colorWithHex(row.background));
    EXPECT_EQ(!button->pullDownImageView()->isHidden(), row.arrow);
    EXPECT_EQ(button->getCodeButton()->isEnabled(), row.tappable);
    EXPECT_EQ(button->getCodeButton()->currentTitle().value_or(""), row.title);
    EXPECT_EQ(button->getCodeButton()->contentHorizontalAlignment(), row.alignment);
  }
}

TEST_F(CodeControls, ATapTurnsTheArrowOverAThirdOfASecondAndRunsTheBlockOnce) {
  int runs = 0;
  auto button = makeButton([&] { ++runs; });
  button->setEnableCodeButton();
  settle();
  tap(button->getCodeButton());
  EXPECT_EQ(runs, 1);
  // The transform already holds the final angle right after the tap, while the animation is still
  // attached to the layer. Both reads therefore come before settle(1), which outlasts the 0.3
  // seconds.
  EXPECT_NEAR(turn(*button->pullDownImageView()), std::numbers::pi / 2, 1e-9);
  EXPECT_DOUBLE_EQ(turnSeconds(*button->pullDownImageView()), 0.3);
  EXPECT_EQ(button->backgroundColor(), colorWithHex(0xFBAEBF));
  settle(1);
  button->setUpRightIamgeView();
  EXPECT_NEAR(turn(*button->pullDownImageView()), 0, 1e-9) << "back at rest";

  // This button has the same frame as the first one, so the unchanged count of 1 also shows that
  // the first button's block did not hear the second tap.
  auto bare = makeButton(nullptr);
  bare->setEnableCodeButton();
  tap(bare->getCodeButton());
  EXPECT_NEAR(turn(*bare->pullDownImageView()), std::numbers::pi / 2, 1e-9) << "no block: only the look changes";
  EXPECT_EQ(runs, 1);
}

// Records the choices; answers only what it is told to.
class MenuReceiver : public VZMessageAndVoiceCodeViewDelegate {
 public:
  explicit MenuReceiver(bool answers) : answers(answers) {}
  bool clickMessageCode() override { return record("message"); }
  bool clickVoiceCode() override { return record("voice"); }
  bool clickRemoveSelf() override { return record("outside"); }
  // The answer doubles as the switch for recording: with answers false nothing is stored and the
  // view is told false, which is why the silent rows expect an empty list.
  bool record(const char* what) {
    if (answers) calls.push_back(what);
    return answers;
  }
  bool answers;
  std::vector<std::string> calls;
};

TEST_F(CodeControls, TheMenuOpensTo85PointsAndEveryTapReachesTheDelegateAndClosesIt) {
  struct Row {
    const char* name;
    bool answers;
    int choice;  // 0 SMS, 1 voice, 2 beside the buttons
    std::vector<std::string> calls;
  } rows[] = {{"SMS", true, 0, {"message"}}, {"voice", true, 1, {"voice"}},  {"outside", true, 2, {"outside"}},
              {"silent SMS", false, 0, {}},  {"silent voice", false, 1, {}}, {"silent outside", false, 2, {}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto receiver = std::make_shared<MenuReceiver>(row.answers);
    auto menu = kit::make<VZMessageAndVoiceCodeView>();
    menu->initWithFrame({0, 0, 375, 667}, {200, 150});
    menu->setDelegate(receiver);
    EXPECT_EQ(menu->contentView()->frame().size.height, 0) << "built closed";
    menu->show();
    EXPECT_EQ(menu->window(), VZMessageAndVoiceCodeView::mainWindow());
    settle(1);
    // The point given to initWithFrame, (200, 150), becomes the top left corner of the opened
    // content.
    EXPECT_EQ(menu->contentView()->frame(), (kit::Rect{200, 150, 100, 85}));
    if (row.choice == 0) tap(menu->messageButton());
    if (row.choice == 1) tap(menu->voiceButton());
    // (50, 500) is inside the 375 by 667 menu view but outside the content, which covers x 200 to
    // 300 and y 150 to 235.
    if (row.choice == 2) kit::input::tap(kit::Point{50, 500});
    EXPECT_EQ(receiver->calls, row.calls);
    // The height is 0 at once because the frame takes its final value when the closing starts; the
    // view leaves its window only after that animation, hence the second settle.
    EXPECT_EQ(menu->contentView()->frame().size.height, 0);
    EXPECT_TRUE(menu->window()) << "removed only when the closing has finished";
    settle(1);
    EXPECT_FALSE(menu->window());
  }
}

}  // namespace
