/*
 * Tracks whether the keyboard is up and where, and announces changes through the notification
 * centre. Text inputs report gaining and losing focus, which leads to show or hide. Both update
 * the state first, post the "will" notifications at once and the "did" one from the main run loop
 * after the animation time, with the same user info.
 */
#include "kit/controls/Keyboard.h"

#include <nlohmann/json.hpp>

#include "kit/core/Changes.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/system/Device.h"

namespace kit {
namespace {

nlohmann::json rectJson(const Rect& r) {
  return {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

nlohmann::json userInfo(const Rect& begin, const Rect& end) {
  return {{kKeyboardFrameBeginUserInfoKey, rectJson(begin)},
          {kKeyboardFrameEndUserInfoKey, rectJson(end)},
          {kKeyboardAnimationDurationUserInfoKey, 0.25},
          {kKeyboardAnimationCurveUserInfoKey, 7}};
}

constexpr double kAnimation = 0.25;

}  // namespace

Rect rectFromUserInfo(const nlohmann::json& info, const char* key) {
  if (!info.is_object() || !info.contains(key)) return {};
  const auto& r = info[key];
  auto num = [&](const char* k) {
    // Fields are checked one by one, so a rectangle with a valid x and a textual width keeps its x
    // and gets 0 for the width.
    return r.is_object() && r.contains(k) && r[k].is_number() ? r[k].get<double>() : 0.0;
  };
  return {num("x"), num("y"), num("width"), num("height")};
}

double keyboardAnimationDuration(const nlohmann::json& info) {
  if (info.is_object() && info.contains(kKeyboardAnimationDurationUserInfoKey) &&
      info[kKeyboardAnimationDurationUserInfoKey].is_number())
    return info[kKeyboardAnimationDurationUserInfoKey].get<double>();
  return kAnimation;
}

Keyboard& Keyboard::shared() {
  return *Singleton<Keyboard>::get();
}

Rect Keyboard::defaultFrame() {
  Rect s = Screen::main().bounds();
  // A 375 by 667 screen gets a height of 258, so the frame starts at y = 409.
  double h = s.width() >= 414 ? 271 : (s.width() >= 375 ? 258 : 253);
  return {0, s.height() - h, s.width(), h};
}

void Keyboard::show(Rect frame) {
  Rect s = Screen::main().bounds();
  // A hidden keyboard starts just below the screen at its new size; a visible one starts from its
  // present frame.
  Rect begin = visible_ ? frame_ : Rect{0, s.height(), frame.width(), frame.height()};
  frame_ = frame;
  visible_ = true;
  changes::note();
  auto info = userInfo(begin, frame);
  auto& nc = NotificationCenter::defaultCenter();
  nc.post(kKeyboardWillChangeFrameNotification, {}, info);
  nc.post(kKeyboardWillShowNotification, {}, info);
  RunLoop::main().performAfter(
      kAnimation, [info] { NotificationCenter::defaultCenter().post(kKeyboardDidShowNotification, {}, info); });
}

void Keyboard::hide() {
  // Hiding twice posts nothing the second time.
  if (!visible_) return;
  Rect s = Screen::main().bounds();
  Rect end{0, s.height(), frame_.width(), frame_.height()};
  auto info = userInfo(frame_, end);
  visible_ = false;
  changes::note();
  auto& nc = NotificationCenter::defaultCenter();
  nc.post(kKeyboardWillChangeFrameNotification, {}, info);
  nc.post(kKeyboardWillHideNotification, {}, info);
  RunLoop::main().performAfter(
      kAnimation, [info] { NotificationCenter::defaultCenter().post(kKeyboardDidHideNotification, {}, info); });
}

void Keyboard::textInputDidBegin() {
  // Ends a handoff: the flag must be set before the old input's textInputDidEnd, and the new input
  // clears it here. A keyboard already up keeps its frame and posts nothing.
  handoff_ = false;
  if (!visible_) show(defaultFrame());
}

void Keyboard::textInputDidEnd() {
  if (handoff_) return;
  hide();
}

}  // namespace kit
