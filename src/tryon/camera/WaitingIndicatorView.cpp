/*
 * Builds a dark rounded panel with a still picture, a second picture and a caption, and turns the
 * second picture from a repeating timer. initWithFrame creates the subviews; startAnimation then
 * schedules the ticks, and each tick calls animation until stopAnimation or removal from the
 * window ends them. The timer and the turning view are the shared state, and both are tested for
 * null before use.
 */
#include "tryon/camera/WaitingIndicatorView.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Label.h"

WaitingIndicatorView::~WaitingIndicatorView() {
  if (animationTimer_) animationTimer_->invalidate();
}

void WaitingIndicatorView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  layer()->setCornerRadius(6);
  setBackgroundColor(colorWithHex(0x201F20, 0.7f));
  createSubViewWithFrame(frame);
}

void WaitingIndicatorView::createSubViewWithFrame(const kit::Rect& frame) {
  const double w = frame.width(), h = frame.height();
  // Sits 14 points above the middle to leave room for the text: a 100 by 100 frame gives (50, 36),
  // with the label from y 71 to 86.
  const kit::Point centre{w * 0.5, h * 0.5 - 10 - 4};

  auto still = kit::make<kit::ImageView>();
  still->initWithImage(kit::Image::imageNamed("waiting_camera"));
  still->setCenter(centre);
  addSubview(still);

  auto spinning = kit::make<kit::ImageView>();
  spinning->initWithImage(kit::Image::imageNamed("waiting_animation"));
  spinning->setCenter(centre);
  addSubview(spinning);
  setAnimationView(spinning);

  auto label = kit::make<kit::Label>();
  label->initWithFrame({0, 71, w, 15});
  label->setText("处理中...");
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setTextColor(colorWithHex(0xC4C0C9));
  label->setFont(kit::Font::system(14));
  addSubview(label);
}

void WaitingIndicatorView::startAnimation() {
  if (animationTimer_) animationTimer_->invalidate();
  // The view holds the timer, so a strong capture in the callback would let the timer keep its own
  // view alive.
  auto weak = weakSelf<WaitingIndicatorView>();
  setAnimationTimer(kit::Timer::scheduled(kTickInterval, true, [weak](kit::Timer& timer) {
    if (auto self = weak.lock())
      self->animation();
    else
      timer.invalidate();
  }));
}

void WaitingIndicatorView::stopAnimation() {
  if (animationTimer_) animationTimer_->invalidate();
  setAnimationTimer(nullptr);
  if (animationView_) animationView_->setTransform(kit::AffineTransform::rotation(0));
}

void WaitingIndicatorView::animation() {
  // The turn adds to the current transform, so 18 ticks of -20 degrees, or 0.9 s, make one full
  // circle.
  if (animationView_) animationView_->setTransform(animationView_->transform().rotated(kTurnPerTick));
}

void WaitingIndicatorView::willMoveToWindow(kit::Window* newWindow) {
  kit::View::willMoveToWindow(newWindow);
  if (!newWindow && animationTimer_) stopAnimation();
}
