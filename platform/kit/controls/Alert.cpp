/*
 * Runs an alert from being shown to being closed. Showing it picks the owning screen, builds a
 * window, box and buttons, and adds the alert to a shared list ordered by time of showing. A
 * button tap runs the button's handler, then the subclass hook, then the dismissal, which takes
 * the alert off the list and drops its window. Back and a leaving screen go through the same click
 * and dismissal, so hooks run in the same order. The visible and clicking flags keep these paths
 * from closing one alert twice.
 */
#include "kit/controls/Alert.h"

#include <algorithm>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Singleton.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/TabBarController.h"
#include "kit/system/Device.h"
#include "kit/views/Animation.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"

namespace kit {
namespace {
struct Presented {
  std::vector<std::shared_ptr<Alert>> alerts;
};
Presented& presentedList() {
  return *Singleton<Presented>::get();
}

// The screen in front of a window's root: through presentations, tabs and navigation stacks.
std::shared_ptr<ViewController> frontScreen(std::shared_ptr<ViewController> vc) {
  // Each pass goes one level deeper, and a presented screen wins over tabs and stacks. A tab
  // controller whose selected tab is a navigation stack takes two steps to reach the stack's top
  // screen. The limit of 32 ends the walk if controllers refer to each other in a circle.
  for (int depth = 0; vc && depth < 32; ++depth) {
    if (auto above = vc->presentedViewController(); above && above != vc) {
      vc = above;
    } else if (auto tab = std::dynamic_pointer_cast<TabBarController>(vc); tab && tab->selectedViewController()) {
      vc = tab->selectedViewController();
    } else if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc); nav && nav->topViewController()) {
      vc = nav->topViewController();
    } else {
      break;
    }
  }
  return vc;
}
}  // namespace

void Alert::setMessage(const std::string& m) {
  message_ = m;
  attributedMessage_.reset();
  setNeedsLayout();
}

void Alert::setAttributedMessage(std::optional<AttributedString> m) {
  // The plain text is read before the move below empties the argument; message() thus stays in
  // step with the attributed text.
  message_ = m ? m->string() : std::string();
  attributedMessage_ = std::move(m);
  setNeedsLayout();
}

long Alert::addButtonWithTitle(const std::string& title, AlertActionStyle style, Handler handler) {
  buttons_.push_back({title, style, std::move(handler)});
  long index = static_cast<long>(buttons_.size()) - 1;
  // The first button of Cancel style takes the role; later ones keep the style but do not replace
  // the index.
  if (style == AlertActionStyle::Cancel && cancelButtonIndex_ < 0) cancelButtonIndex_ = index;
  return index;
}

std::string Alert::buttonTitleAtIndex(long index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttons_[static_cast<size_t>(index)].title;
}

AlertActionStyle Alert::buttonStyleAtIndex(long index) const {
  if (index < 0 || index >= numberOfButtons()) return AlertActionStyle::Default;
  return buttons_[static_cast<size_t>(index)].style;
}

void Alert::setCancelButtonIndex(long i) {
  // An index out of range is ignored, so a cancel button once chosen cannot be cleared by passing
  // -1.
  if (i >= 0 && i < numberOfButtons()) cancelButtonIndex_ = i;
}

std::shared_ptr<Button> Alert::buttonViewAtIndex(long index) const {
  if (index < 0 || index >= static_cast<long>(buttonViews_.size())) return nullptr;
  return buttonViews_[static_cast<size_t>(index)];
}

void Alert::makeButtons() {
  // The views are rebuilt at each showing, one per entry of buttons_ and in the same order, so one
  // index serves both lists. A button added while the alert is up has no view until the next
  // showing.
  for (auto& b : buttonViews_) b->removeFromSuperview();
  buttonViews_.clear();
  for (size_t i = 0; i < buttons_.size(); ++i) {
    auto b = Button::buttonWithType(ButtonType::System);
    b->setTitle(buttons_[i].title, ControlStateNormal);
    b->titleLabel()->setFont(buttons_[i].style == AlertActionStyle::Cancel ? Font::boldSystem(17) : Font::system(17));
    if (buttons_[i].style == AlertActionStyle::Destructive) b->setTitleColor(Color::redColor(), ControlStateNormal);
    long index = static_cast<long>(i);
    // The weak reference keeps the button's closure from owning the alert that owns the button.
    b->addTarget(this, std::function<void()>([w = weakSelf<Alert>(), index] {
                   if (auto a = w.lock()) a->clickButtonAtIndex(index);
                 }),
                 ControlEventTouchUpInside);
    buttonViews_.push_back(b);
  }
}

void Alert::present() {
  if (visible_) return;
  auto keep = self<Alert>();
  // The screen in front: that of the key window, or the one an alert in front belongs to.
  owner_.reset();
  // This has to come before the alert's own window becomes key. If another alert's window is key,
  // its owner is taken over, so stacked alerts belong to the same screen and not to an alert.
  if (auto key = Window::keyWindow()) {
    const auto& shown = presentedList().alerts;
    auto over = std::find_if(shown.begin(), shown.end(), [&](const auto& a) { return a->window_ == key; });
    owner_ =
        over != shown.end() ? (*over)->owner_ : std::weak_ptr<ViewController>(frontScreen(key->rootViewController()));
  }
  Rect screen = Screen::main().bounds();
  window_ = make<Window>();
  window_->initWithFrame(screen);
  window_->setWindowLevel(Window::kLevelAlert);
  dim_ = make<View>();
  dim_->initWithFrame(screen);
  dim_->setBackgroundColor(Color::white(0, 0.4));
  dim_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  initWithFrame(screen);
  // The box and labels are made once and reused when the alert is shown again; texts and buttons
  // are refreshed each time below.
  if (!box_) {
    box_ = make<View>();
    box_->initWithFrame({});
    box_->setBackgroundColor(Color::white(0.97));
    box_->layer()->setCornerRadius(12);
    box_->setClipsToBounds(true);
    titleLabel_ = make<Label>();
    titleLabel_->initWithFrame({});
    titleLabel_->setFont(Font::boldSystem(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    messageLabel_ = make<Label>();
    messageLabel_->initWithFrame({});
    messageLabel_->setFont(Font::system(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
  }
  titleLabel_->setText(title_);
  if (attributedMessage_)
    messageLabel_->setAttributedText(attributedMessage_);
  else
    messageLabel_->setText(message_);
  makeButtons();
  for (auto& b : buttonViews_) box_->addSubview(b);
  addSubview(dim_);
  addSubview(box_);
  buildBox();
  window_->addSubview(keep);
  willPresent();
  // The alert counts as shown before its window becomes key and before didPresent, so code run
  // from there finds it in presented() and can dismiss it.
  visible_ = true;
  presentedList().alerts.push_back(keep);
  window_->makeKeyAndVisible();
  startTransition();
  didPresent();
}

void Alert::startTransition() {
  if (transitionStyle_ != kTransitionBounce) return;
  // Grows past its size, settles back; the model stays at scale 1.
  auto bounce = KeyframeAnimation::animationWithKeyPath("transform.scale");
  bounce->setValues({0.01, 1.1, 0.9, 1.0});
  // Times are fractions of the 0.5 s duration: 1.1 is reached at 0.3 s, 0.9 at 0.4 s and full size
  // at 0.5 s.
  bounce->setKeyTimes({0, 0.6, 0.8, 1.0});
  bounce->setDuration(kBounceDuration);
  bounce->setTimingFunction(MediaTimingFunction::named("linear"));
  box_->layer()->addAnimation(bounce, "bounce");
}

void Alert::clickButtonAtIndex(long index) {
  if (index < 0 || index >= numberOfButtons()) return;
  auto keep = self<Alert>();
  // The handler is copied out, so it stays valid if it changes the button list while it runs.
  auto handler = buttons_[static_cast<size_t>(index)].handler;
  // A handler that leaves the screen does not close the alert a second time.
  clicking_ = true;
  if (handler) handler();
  clicked(index);
  clicking_ = false;
  // If the handler or hook has already dismissed the alert, this call returns at once because
  // visible_ is false.
  if (!staysOpenAfterClick(index)) dismissWithClickedButtonIndex(index, true);
}

void Alert::dismissWithClickedButtonIndex(long index, bool) {
  if (!visible_) return;
  // The list's reference is erased below; this one keeps the alert alive until didDismiss has run,
  // even when nothing else owns it.
  auto keep = self<Alert>();
  willDismiss(index);
  visible_ = false;
  endEditing(true);
  auto& list = presentedList().alerts;
  list.erase(std::remove(list.begin(), list.end(), keep), list.end());
  removeFromSuperview();
  if (window_) {
    window_->setHidden(true);
    window_.reset();
  }
  didDismiss(index);
}

bool Alert::accessibilityPerformEscape() {
  if (!visible_) return false;
  // Back is swallowed while a handler runs, so the same button is not clicked again from inside
  // its own click.
  if (clicking_) return true;
  if (cancelButtonIndex_ >= 0) {
    clickButtonAtIndex(cancelButtonIndex_);
  } else if (numberOfButtons() == 1 && buttons_.front().style != AlertActionStyle::Destructive) {
    clickButtonAtIndex(0);
  }
  return true;
}

void Alert::closeAlertsOf(const ViewController& screen) {
  // The loop runs over a copy, since each dismissal erases from the shared list.
  for (const auto& alert : presented()) {
    // An earlier alert's handler may have closed a later one in the copy, so visibility is checked
    // again. An alert whose click is running is left to finish by itself.
    if (alert->owner().get() != &screen || !alert->visible_ || alert->clicking_) continue;
    if (alert->cancelButtonIndex_ >= 0) {
      alert->clickButtonAtIndex(alert->cancelButtonIndex_);
    } else {
      alert->dismissWithClickedButtonIndex(-1, false);
    }
  }
}

std::vector<std::shared_ptr<Alert>> Alert::presented() {
  return presentedList().alerts;
}

std::shared_ptr<Alert> Alert::top() {
  auto& list = presentedList().alerts;
  return list.empty() ? nullptr : list.back();
}

}  // namespace kit
