/*
 * Turns the keyboard's show and hide notifications into the height covered in one view, which the
 * observers hold weakly and so do not keep alive.
 */
#include "common/KeyboardCover.h"

#include <algorithm>

#include "kit/controls/Keyboard.h"
#include "kit/core/Notification.h"
#include "kit/views/View.h"

namespace keyboardcover {

void follow(const void* observer, std::weak_ptr<kit::View> view, std::function<void(double covered)> changed) {
  auto& center = kit::NotificationCenter::defaultCenter();
  center.addObserver(observer, kit::kKeyboardWillShowNotification, [view, changed](const kit::Notification& n) {
    auto v = view.lock();
    if (!v || !changed) return;
    const kit::Rect keyboard = kit::rectFromUserInfo(n.userInfo(), kit::kKeyboardFrameEndUserInfoKey);
    const double top = v->convertRectFrom(keyboard, nullptr).origin.y;
    // In the view's coordinates: 800 high with the keyboard's top at 500 gives 300; a top at 850
    // gives -50, raised to 0.
    changed(std::max(0.0, v->bounds().size.height - top));
  });
  center.addObserver(observer, kit::kKeyboardWillHideNotification, [view, changed](const kit::Notification&) {
    if (view.lock() && changed) changed(0);
  });
}

}  // namespace keyboardcover
