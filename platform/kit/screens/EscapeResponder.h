#pragma once

namespace kit {

// A screen that leaves by a back button of its own (not the navigation bar's) takes the system's
// escape gesture (the desktop's Escape key) and runs that button's action.
class EscapeResponder {
 public:
  virtual ~EscapeResponder() = default;
  // True when the screen took the gesture: it left, or stayed where its button would not act now.
  virtual bool accessibilityPerformEscape() = 0;
};

}  // namespace kit
