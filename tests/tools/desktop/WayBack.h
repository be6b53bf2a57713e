#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kit {
class View;
class ViewController;
}  // namespace kit

// What a person sees in front and how they leave it, for the walks through the application's
// screens.
namespace wayback {

// The screen in front: the frontmost visible screen (a screen of a navigation stack, or a view
// controller holding no others), or a view laid over half a window or more (a dim layer, a sheet)
// in front of it.
struct Screen {
  std::shared_ptr<kit::ViewController> controller;  // null for a laid-over view
  std::shared_ptr<kit::View> view;                  // the screen's view, or the laid-over view
  std::string name;                                 // its class
  // The root screen of a tab: the one screen that needs no way back.
  bool topLevel = false;

  const void* id() const;
  bool same(const Screen& other) const { return view && id() == other.id(); }
};

Screen front();

// Leaves the screen the way a person would: its back or close button on the bar, a button reading
// "取消", "关闭" or "返回", a tap on its dim layer, or the edge swipe where the platform gives one.
// `settle` runs the application until it is idle. Says which way worked; empty when none did.
std::string leave(const Screen& screen, const std::function<bool()>& settle);

// Whether a tap on the middle of the screen's visible part would reach the screen (nothing left
// over it takes the tap).
bool takesTap(const Screen& screen);

// Lists of the screen whose first row starts under its navigation bar (a row the bar hides part
// of, as it rests before anyone scrolls it): one line per list, empty when there is none.
std::string firstRowsUnderTheBar(const Screen& screen);

}  // namespace wayback
