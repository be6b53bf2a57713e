#pragma once

#include <nlohmann/json_fwd.hpp>

#include "kit/core/Geometry.h"

namespace kit {

// The keyboard's notifications and user-info keys, named as the platform names them.
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// A rectangle of a user info ({"x", "y", "width", "height"}); an empty one when absent or malformed.
Rect rectFromUserInfo(const nlohmann::json& userInfo, const char* key);
// The keyboard's animation duration in a user info (0.25 when absent).
double keyboardAnimationDuration(const nlohmann::json& userInfo);

// Keeps the keyboard's state: it shows when a text input becomes first responder and hides when
// none is left, posting the notifications above.
class Keyboard {
 public:
  static Keyboard& shared();
  bool isVisible() const { return visible_; }
  Rect frame() const { return frame_; }
  // The frame of a keyboard on the main screen.
  static Rect defaultFrame();
  void show(Rect frame);
  void hide();
  // Text inputs call these when they become and stop being first responder.
  void textInputDidBegin();
  void textInputDidEnd();
  // Set while focus passes from one text input to another (the keyboard stays up).
  void setHandoff(bool h) { handoff_ = h; }

 private:
  bool handoff_ = false;
  bool visible_ = false;
  Rect frame_;
};

}  // namespace kit
