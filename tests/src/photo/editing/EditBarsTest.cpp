/*
 * Taps the buttons of the editing bars and records what their handlers receive. Each bar is built
 * with a fixed frame and no window, handlers are set as closures that write to local variables,
 * and the taps are then compared with the recorded values. Button frames and the top bar's
 * readable texts are checked as well.
 */
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "photo/editing/VZCutToolView.h"
#include "photo/editing/VZPhotoView.h"
#include "photo/editing/VZRotateView.h"
#include "photo/editing/editTopView.h"
#include "support/ScreenCheck.h"

namespace {

// Sends the event straight to the button, so neither a window nor a touch position is involved.
void tap(const std::shared_ptr<kit::Button>& button) {
  button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
}

}  // namespace

TEST(EditBars, RotateAndCutBarsReportTheirTaps) {
  auto rotate = kit::make<VZRotateView>();
  rotate->initWithFrame({0, 0, 320, 50});
  tap(rotate->rotateRightBtn());  // no handler yet: nothing happens
  std::vector<int64_t> turns;
  int resets = 0;
  rotate->setRotate([&](int64_t o) { turns.push_back(o); });
  rotate->setReset([&] { ++resets; });
  rotate->setReset(nullptr);  // keeps the handler
  tap(rotate->rotateRightBtn());
  tap(rotate->rotateLeftBtn());
  tap(rotate->resetBtn());
  // Right reports 3 and left 2, in the order tapped; the tap made before the handler was set is
  // not delivered later.
  EXPECT_EQ(turns, (std::vector<int64_t>{3, 2}));
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(rotate->rotateLeftBtn()->frame(), (kit::Rect{115, 16, 63, 20}));
  EXPECT_EQ(rotate->backgroundColor(), kit::Color::hex(0x353535));

  auto cut = kit::make<VZCutToolView>();
  cut->initWithFrame({0, 0, 320, 50});
  // Ends 15 points from the right edge (320 − 235 − 70), with 12 points above and below.
  EXPECT_EQ(cut->cutBtn()->frame(), (kit::Rect{235, 12, 70, 26}));
  std::vector<bool> radio;
  int cuts = 0;
  cut->setRadio([&](kit::Button& b) { radio.push_back(b.isSelected()); });
  cut->setCut([&] { ++cuts; });
  tap(cut->setRadioBtn());
  tap(cut->setRadioBtn());
  tap(cut->cutBtn());
  // The handler runs after the selection has flipped, so the first tap reads true and the second
  // false.
  EXPECT_EQ(radio, (std::vector<bool>{true, false}));
  EXPECT_FALSE(cut->setRadioBtn()->isSelected());
  EXPECT_EQ(cuts, 1);
}

TEST(EditBars, TopBarHandsTheOwnersButtonAndKeepsItsTitle) {
  auto bar = kit::make<editTopView>();
  bar->initWithFrame({0, 0, 320, 44});
  auto own = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Both handlers receive this button, not the cancel or confirm button that was tapped.
  bar->setEditBtn(own);
  std::vector<std::string> calls;
  bar->setCancle([&](const std::shared_ptr<kit::Button>& b) { calls.push_back(b == own ? "cancel own" : "cancel"); });
  bar->setConfirm(
      [&](const std::shared_ptr<kit::Button>& b) { calls.push_back(b == own ? "confirm own" : "confirm"); });
  tap(bar->cancelBtn());
  tap(bar->confirmBtn());
  EXPECT_EQ(calls, (std::vector<std::string>{"cancel own", "confirm own"}));
  EXPECT_EQ(bar->confirmBtn()->frame(), (kit::Rect{265, 0, 50, 44}));
  EXPECT_EQ(bar->titleLabel()->frame(), (kit::Rect{100, 0, 120, 44}));

  bar->setTitle(std::string("裁剪"));
  // A missing title is ignored and does not clear the label.
  bar->setTitle(std::nullopt);
  EXPECT_EQ(bar->titleLabel()->text(), "裁剪");
  bar->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*bar, {"取消", "确定", "裁剪"}));

  auto page = kit::make<VZPhotoView>();
  page->initWithFrame({0, 0, 100, 100});
  EXPECT_EQ(page->filterType(), 0);
}
