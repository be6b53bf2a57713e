/*
 * Lays a clear, full-size view over another view and fades a centred panel with a spinner or
 * custom view in and out. show() and both forms of hide() share showing_ and one delayed-hide slot
 * in the main run loop, and each of them first empties that slot. Hiding ends in finishHiding(),
 * which hides the view, removes it from its parent if asked, and then runs the completion block. A
 * show() during the fade out wins, because the fade's completion checks showing_ again.
 */
#include "lq/views/ProgressHUD.h"

#include "kit/controls/ActivityIndicatorView.h"
#include "kit/core/RunLoop.h"
#include "kit/views/Layer.h"

namespace lq {

ProgressHUD::~ProgressHUD() {
  // The delayed call is registered under this object's address, so it is withdrawn before that
  // address becomes invalid.
  cancelDelayedHide();
}

void ProgressHUD::initWithView(const std::shared_ptr<kit::View>& view) {
  kit::View::initWithFrame(view ? view->bounds() : kit::Rect{});
  setBackgroundColor(kit::Color::clearColor());
  setOpaque(false);
  setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  // Invisible until show() raises the alpha; the panel gets its real size in layoutSubviews().
  setAlpha(0);
  panel_ = kit::make<kit::View>();
  panel_->initWithFrame({});
  panel_->setBackgroundColor(color_);
  panel_->layer()->setCornerRadius(cornerRadius_);
  addSubview(panel_);
  auto spinner = kit::make<kit::ActivityIndicatorView>();
  spinner->initWithActivityIndicatorStyle(kit::ActivityIndicatorViewStyle::WhiteLarge);
  spinner->startAnimating();
  indicator_ = spinner;
  panel_->addSubview(indicator_);
  setNeedsLayout();
}

void ProgressHUD::setMode(ProgressHUDMode mode) {
  mode_ = mode;
  setNeedsLayout();
  layoutIfNeeded();
}

void ProgressHUD::setCustomView(std::shared_ptr<kit::View> view) {
  if (customView_) customView_->removeFromSuperview();
  customView_ = std::move(view);
  setNeedsLayout();
  layoutIfNeeded();
}

void ProgressHUD::setMargin(double margin) {
  margin_ = margin;
  setNeedsLayout();
  layoutIfNeeded();
}

void ProgressHUD::setColor(kit::Color color) {
  color_ = color;
  if (panel_) panel_->setBackgroundColor(color);
}

void ProgressHUD::setCornerRadius(double r) {
  cornerRadius_ = r;
  if (panel_) panel_->layer()->setCornerRadius(r);
}

void ProgressHUD::layoutSubviews() {
  if (!panel_) return;
  std::shared_ptr<kit::View> content;
  if (mode_ == ProgressHUDMode::CustomView && customView_) {
    content = customView_;
    indicator_->removeFromSuperview();
  } else if (mode_ == ProgressHUDMode::Indeterminate) {
    content = indicator_;
    if (customView_) customView_->removeFromSuperview();
  }
  kit::Size inner = content ? content->frame().size : kit::Size{};
  kit::Size outer{inner.width + 2 * margin_, inner.height + 2 * margin_};
  kit::Rect b = bounds();
  // The panel wraps the content plus a margin on both sides: a 60 x 40 custom view with margin 20
  // gives 100 x 80, placed at (110, 200) in bounds of 320 x 480.
  panel_->setFrame({b.midX() - outer.width / 2, b.midY() - outer.height / 2, outer.width, outer.height});
  if (content) {
    if (content->superview() != panel_) panel_->addSubview(content);
    content->setFrame({margin_, margin_, inner.width, inner.height});
  }
}

void ProgressHUD::show(bool animated) {
  cancelDelayedHide();
  // Set before the fade starts, so that a fade out still running finds the HUD showing again and
  // does not hide it.
  showing_ = true;
  setHidden(false);
  layoutIfNeeded();
  if (animated) {
    kit::View::animateWithDuration(kFadeDuration, [this] { setAlpha(1); });
  } else {
    setAlpha(1);
  }
}

void ProgressHUD::hide(bool animated) {
  cancelDelayedHide();
  // A second hide() stops here, so removal and the completion block do not run twice for one
  // show().
  if (!showing_) return;
  showing_ = false;
  if (!animated) {
    setAlpha(0);
    finishHiding();
    return;
  }
  std::weak_ptr<ProgressHUD> weak = weakSelf<ProgressHUD>();
  kit::View::animateWithDuration(
      kFadeDuration, [this] { setAlpha(0); },
      [weak](bool) {
        auto self = weak.lock();
        // The animation's finished flag is ignored; what decides is whether show() was called in
        // the meantime.
        if (self && !self->showing_) self->finishHiding();
      });
}

// The newest delay replaces the earlier one: a call with 2 seconds followed by one with 5 leaves a
// single hide, 5 seconds after the second call. The weak pointer keeps the timer from holding the
// HUD alive.
void ProgressHUD::hide(bool animated, double afterDelay) {
  cancelDelayedHide();
  std::weak_ptr<ProgressHUD> weak = weakSelf<ProgressHUD>();
  kit::RunLoop::main().performAfter(
      afterDelay,
      [weak, animated] {
        if (auto self = weak.lock()) self->hide(animated);
      },
      this, kit::View::kTimedHideAction);
}

void ProgressHUD::cancelDelayedHide() {
  kit::RunLoop::main().cancelPerforms(this, kit::View::kTimedHideAction);
}

void ProgressHUD::finishHiding() {
  setHidden(true);
  // Keep the HUD alive until its completion and removal are done.
  auto self = this->self<ProgressHUD>();
  if (removeOnHide_) removeFromSuperview();
  // Moved into a local first, so a block that sets a new completion block does not replace the
  // function being run. By now the HUD is already hidden and, if asked, out of its parent.
  if (auto c = std::move(completion_)) c();
}

}  // namespace lq
