#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"

namespace lq {

// Keeps the text being edited in view above the keyboard, ends editing on a tap outside it and
// gives text inputs a toolbar with a done button. It follows the keyboard's notifications, so
// it works for every screen without their help. Main thread only.
class KeyboardManager {
 public:
  // The distance kept between the field and the keyboard.
  static constexpr double kKeyboardDistanceFromTextField = 10;
  static constexpr double kToolbarHeight = 44;

  static std::shared_ptr<KeyboardManager> sharedManager();
  KeyboardManager();
  ~KeyboardManager();

  // While off, nothing is moved, no tap is watched and no toolbar is added.
  bool enable() const { return enable_; }
  void setEnable(bool enable);
  bool shouldResignOnTouchOutside() const { return resignOnTouchOutside_; }
  void setShouldResignOnTouchOutside(bool v) { resignOnTouchOutside_ = v; }
  bool shouldToolbarUsesTextFieldTintColor() const { return toolbarUsesTint_; }
  void setShouldToolbarUsesTextFieldTintColor(bool v) { toolbarUsesTint_ = v; }
  bool enableAutoToolbar() const { return autoToolbar_; }
  void setEnableAutoToolbar(bool v) { autoToolbar_ = v; }

  // Ends editing of the current text input.
  void resignFirstResponder();

 private:
  void keyboardWillShow(const kit::Notification& n);
  void keyboardWillHide();
  void restore();

  bool enable_ = false;
  bool resignOnTouchOutside_ = false;
  bool toolbarUsesTint_ = false;
  bool autoToolbar_ = false;
  // The view moved up and where it was.
  std::weak_ptr<kit::View> movedView_;
  kit::Rect movedFrom_;
  std::shared_ptr<kit::TapGestureRecognizer> outsideTap_;
  std::weak_ptr<kit::View> tapView_;
};

}  // namespace lq
