/*
 * Shifts a window's root view up when the keyboard would cover the text being edited, and puts it
 * back afterwards. Notifications drive it: while enabled, the show handler finds the first
 * responder, gives it a toolbar and puts a tap recognizer on its window if those settings are on,
 * then computes the shift. The hide handler, switching the manager off and destruction all go
 * through restore(), which undoes the shift and removes the recognizer. Until then, the frame
 * recorded before the first shift stays the base for later ones.
 */
#include "lq/views/KeyboardManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "kit/controls/Button.h"
#include "kit/controls/Keyboard.h"
#include "kit/controls/TextField.h"
#include "kit/controls/TextView.h"
#include "kit/core/Notification.h"
#include "kit/core/Singleton.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Device.h"
#include "kit/views/Responder.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"

namespace lq {

namespace {

// Null when there is no first responder or when it is not a view; both callers then do nothing.
std::shared_ptr<kit::View> editingView() {
  return std::dynamic_pointer_cast<kit::View>(kit::Responder::currentFirstResponder());
}

// A bar above the keyboard with one done button at its right.
std::shared_ptr<kit::View> makeToolbar(KeyboardManager& manager, std::optional<kit::Color> tint) {
  auto bar = kit::make<kit::View>();
  double width = kit::Screen::main().bounds().size.width;
  bar->initWithFrame({0, 0, width, KeyboardManager::kToolbarHeight});
  bar->setBackgroundColor(kit::Color::hex(0xF7F7F7));
  auto done = kit::Button::buttonWithType(kit::ButtonType::System);
  done->setFrame({width - 60, 0, 60, KeyboardManager::kToolbarHeight});
  done->setTitle("完成", kit::ControlStateNormal);
  if (tint) {
    done->setTitleColor(*tint, kit::ControlStateNormal);
    done->setTintColor(*tint);
  }
  done->addTarget(
      &manager, [&manager] { manager.resignFirstResponder(); }, kit::ControlEventTouchUpInside);
  bar->addSubview(done);
  return bar;
}

}  // namespace

std::shared_ptr<KeyboardManager> KeyboardManager::sharedManager() {
  return kit::Singleton<KeyboardManager>::get();
}

KeyboardManager::KeyboardManager() {
  auto& nc = kit::NotificationCenter::defaultCenter();
  nc.addObserver(this, kit::kKeyboardWillShowNotification, [this](const kit::Notification& n) { keyboardWillShow(n); });
  nc.addObserver(this, kit::kKeyboardWillHideNotification, [this](const kit::Notification&) { keyboardWillHide(); });
}

KeyboardManager::~KeyboardManager() {
  // The registered handlers capture this, so they must be gone before the object is.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  restore();
}

void KeyboardManager::setEnable(bool enable) {
  if (enable_ == enable) return;
  enable_ = enable;
  if (!enable_) restore();
}

void KeyboardManager::resignFirstResponder() {
  if (auto r = kit::Responder::currentFirstResponder()) r->resignFirstResponder();
}

void KeyboardManager::keyboardWillShow(const kit::Notification& n) {
  if (!enable_) return;
  auto field = editingView();
  if (!field) return;
  auto window = field->window();
  if (!window) return;

  if (autoToolbar_) {
    std::optional<kit::Color> tint;
    if (toolbarUsesTint_) tint = field->tintColor();
    // An input that already has an accessory view keeps it, so a screen's own bar survives and a
    // repeated show builds no second toolbar.
    if (auto tf = std::dynamic_pointer_cast<kit::TextField>(field); tf && !tf->inputAccessoryView()) {
      tf->setInputAccessoryView(makeToolbar(*this, tint));
    } else if (auto tv = std::dynamic_pointer_cast<kit::TextView>(field); tv && !tv->inputAccessoryView()) {
      tv->setInputAccessoryView(makeToolbar(*this, tint));
    }
  }

  if (resignOnTouchOutside_ && !outsideTap_) {
    outsideTap_ = kit::make<kit::TapGestureRecognizer>();
    outsideTap_->initWithTarget(this, [this](kit::GestureRecognizer& g) {
      auto f = editingView();
      auto v = g.view();
      if (!f || !v) return;
      // The point is taken in the field's own coordinates, so it can be tested against bounds()
      // wherever the root view has been moved.
      kit::Point p = g.locationInView(f.get());
      if (!f->bounds().contains(p)) resignFirstResponder();
    });
    // Touches still reach the views under the finger, so a tap on a button elsewhere can both end
    // editing and press it.
    outsideTap_->setCancelsTouchesInView(false);
    window->addGestureRecognizer(outsideTap_);
    tapView_ = window;
  }

  // Keep the field above the keyboard (and its toolbar): move the window's root view up by the
  // overlap, never down.
  auto root = window->rootViewController() ? window->rootViewController()->view() : nullptr;
  if (!root) return;
  kit::Rect keyboard = kit::rectFromUserInfo(n.userInfo(), kit::kKeyboardFrameEndUserInfoKey);
  if (keyboard.size.height <= 0) keyboard = kit::Keyboard::defaultFrame();
  double keyboardTop = keyboard.origin.y - (autoToolbar_ ? kToolbarHeight : 0);
  if (!movedView_.lock()) {
    movedView_ = root;
    movedFrom_ = root->frame();
  }
  kit::Rect inWindow = field->convertRect(field->bounds(), window.get());
  // The field's position already includes the current shift, which is added back before measuring.
  // With the root moved from 0 to -100 and the field's bottom at 300, the unshifted bottom is 400;
  // a keyboardTop of 406 gives an overlap of 400 + 10 - 406 = 4, so the root goes to -4.
  double shiftNow = movedFrom_.origin.y - root->frame().origin.y;
  double bottomUnshifted = inWindow.origin.y + inWindow.size.height + shiftNow;
  double overlap = bottomUnshifted + kKeyboardDistanceFromTextField - keyboardTop;
  kit::Rect f = movedFrom_;
  f.origin.y -= std::max(0.0, overlap);
  root->setFrame(f);
}

void KeyboardManager::keyboardWillHide() {
  restore();
}

void KeyboardManager::restore() {
  if (auto v = movedView_.lock()) v->setFrame(movedFrom_);
  movedView_.reset();
  if (outsideTap_) {
    if (auto v = tapView_.lock()) v->removeGestureRecognizer(outsideTap_.get());
    outsideTap_.reset();
  }
}

}  // namespace lq
