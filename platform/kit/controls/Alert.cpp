#include "kit/controls/Alert.h"

#include <algorithm>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Singleton.h"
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
}  // namespace

void Alert::setMessage(const std::string& m) {
  message_ = m;
  attributedMessage_.reset();
  setNeedsLayout();
}

void Alert::setAttributedMessage(std::optional<AttributedString> m) {
  message_ = m ? m->string() : std::string();
  attributedMessage_ = std::move(m);
  setNeedsLayout();
}

long Alert::addButtonWithTitle(const std::string& title, AlertActionStyle style, Handler handler) {
  buttons_.push_back({title, style, std::move(handler)});
  long index = static_cast<long>(buttons_.size()) - 1;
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
  if (i >= 0 && i < numberOfButtons()) cancelButtonIndex_ = i;
}

std::shared_ptr<Button> Alert::buttonViewAtIndex(long index) const {
  if (index < 0 || index >= static_cast<long>(buttonViews_.size())) return nullptr;
  return buttonViews_[static_cast<size_t>(index)];
}

void Alert::makeButtons() {
  for (auto& b : buttonViews_) b->removeFromSuperview();
  buttonViews_.clear();
  for (size_t i = 0; i < buttons_.size(); ++i) {
    auto b = Button::buttonWithType(ButtonType::System);
    b->setTitle(buttons_[i].title, ControlStateNormal);
    b->titleLabel()->setFont(buttons_[i].style == AlertActionStyle::Cancel ? Font::boldSystem(17) : Font::system(17));
    if (buttons_[i].style == AlertActionStyle::Destructive) b->setTitleColor(Color::redColor(), ControlStateNormal);
    long index = static_cast<long>(i);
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
  Rect screen = Screen::main().bounds();
  window_ = make<Window>();
  window_->initWithFrame(screen);
  window_->setWindowLevel(Window::kLevelAlert);
  dim_ = make<View>();
  dim_->initWithFrame(screen);
  dim_->setBackgroundColor(Color::white(0, 0.4));
  dim_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  initWithFrame(screen);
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
  bounce->setKeyTimes({0, 0.6, 0.8, 1.0});
  bounce->setDuration(kBounceDuration);
  bounce->setTimingFunction(MediaTimingFunction::named("linear"));
  box_->layer()->addAnimation(bounce, "bounce");
}

void Alert::clickButtonAtIndex(long index) {
  if (index < 0 || index >= numberOfButtons()) return;
  auto keep = self<Alert>();
  auto handler = buttons_[static_cast<size_t>(index)].handler;
  if (handler) handler();
  clicked(index);
  if (!staysOpenAfterClick(index)) dismissWithClickedButtonIndex(index, true);
}

void Alert::dismissWithClickedButtonIndex(long index, bool) {
  if (!visible_) return;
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

std::vector<std::shared_ptr<Alert>> Alert::presented() {
  return presentedList().alerts;
}

std::shared_ptr<Alert> Alert::top() {
  auto& list = presentedList().alerts;
  return list.empty() ? nullptr : list.back();
}

}  // namespace kit
