/*
 * Moves three dot layers round four precomputed frames, driven by a repeating timer.
 * setupViewLayout computes the frames and makes the dots, so it comes before starting. Each tick
 * calls animateNextStep, where stepNumber_ picks the two dots that move. Stopping resets the step
 * and the dots together, because each step relies on where the one before left them.
 */
#include "ui/controls/KMActivityIndicator.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "kit/views/Transaction.h"

namespace {
constexpr double kStepInterval = 0.5;
}

KMActivityIndicator::~KMActivityIndicator() {
  if (timer_) timer_->invalidate();
}

void KMActivityIndicator::initWithFrame(const kit::Rect& frame) {
  View::initWithFrame(frame);
  setupViewLayout(frame);
}

void KMActivityIndicator::awakeFromNib() {
  setupViewLayout(frame());
}

void KMActivityIndicator::setupViewLayout(const kit::Rect& rect) {
  stepNumber_ = 0;
  isAnimating_ = false;
  hidesWhenStopped_ = true;
  color_ = colorWithHex(0xFF4770);

  const double w = rect.width(), h = rect.height();
  // For a 60 by 60 view the radius is 5, the left dot's frame starts at (10, 25) and the top one's
  // at (25, 10).
  dotRadius_ = static_cast<float>(std::max(w, h) / 12);
  const double r = dotRadius_;
  const kit::Size side{2 * r, 2 * r};
  firstPoint_ = {{w / 4 - r, h / 2 - r}, side};
  secondPoint_ = {{w / 2 - r, h / 4 - r}, side};
  thirdPoint_ = {{3 * w / 4 - r, h / 2 - r}, side};
  fourthPoint_ = {{w / 2 - r, 3 * h / 4 - r}, side};

  auto makeDot = [&] {
    auto dot = kit::make<kit::Layer>();
    dot->setMasksToBounds(true);
    dot->setBackgroundColor(color_);
    dot->setCornerRadius(r);
    dot->setBounds({0, 0, 2 * r, 2 * r});
    return dot;
  };
  // Layout can run more than once, so earlier dots leave the layer before new ones replace them.
  for (auto* dot : {&firstDot_, &secondDot_, &thirdDot_}) {
    if (*dot) (*dot)->removeFromSuperlayer();
    *dot = makeDot();
  }
  restDots();
  layer()->addSublayer(firstDot_);
  layer()->addSublayer(secondDot_);
  layer()->addSublayer(thirdDot_);
  layer()->setHidden(true);
}

void KMActivityIndicator::restDots() {
  firstDot_->setFrame(fourthPoint_);
  secondDot_->setFrame(firstPoint_);
  thirdDot_->setFrame(thirdPoint_);
}

void KMActivityIndicator::startAnimating() {
  // A second start would overwrite timer_ and leave the first timer ticking out of reach.
  if (isAnimating_) return;
  isAnimating_ = true;
  layer()->setHidden(false);
  auto weak = weakSelf<KMActivityIndicator>();
  timer_ = kit::Timer::scheduled(kStepInterval, true, [weak](kit::Timer&) {
    if (auto self = weak.lock()) self->animateNextStep();
  });
}

void KMActivityIndicator::stopAnimating() {
  isAnimating_ = false;
  if (hidesWhenStopped_) layer()->setHidden(true);
  if (timer_) {
    timer_->invalidate();
    timer_.reset();
  }
  stepNumber_ = 0;
  if (firstDot_) restDots();
}

// From rest the empty position is the top; steps 0 to 3 move it to the right, bottom, left and
// back to the top.
void KMActivityIndicator::animateNextStep() {
  if (!firstDot_) return;
  kit::Transaction::begin();
  kit::Transaction::setAnimationDuration(kStepInterval);
  switch (stepNumber_) {
    case 0:
    case 4:
      firstDot_->setFrame(secondPoint_);
      thirdDot_->setFrame(fourthPoint_);
      // Step 4 repeats step 0's move, so the counter restarts here and the increment below makes
      // it 1, not 0.
      if (stepNumber_ == 4) stepNumber_ = 0;
      break;
    case 1:
      secondDot_->setFrame(thirdPoint_);
      thirdDot_->setFrame(firstPoint_);
      break;
    case 2:
      firstDot_->setFrame(fourthPoint_);
      thirdDot_->setFrame(secondPoint_);
      break;
    case 3:
      secondDot_->setFrame(firstPoint_);
      thirdDot_->setFrame(thirdPoint_);
      break;
    default:
      break;
  }
  kit::Transaction::commit();
  ++stepNumber_;
}

void KMActivityIndicator::willMoveToWindow(kit::Window* newWindow) {
  View::willMoveToWindow(newWindow);
  if (newWindow == nullptr && window() && isAnimating_) stopAnimating();
}
