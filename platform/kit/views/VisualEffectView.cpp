#include "kit/views/VisualEffectView.h"

namespace kit {

void VisualEffectView::initWithEffect(std::optional<BlurEffect> effect) {
  effect_ = effect;
  initWithFrame({});
}

void VisualEffectView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  contentView();
}

const std::shared_ptr<View>& VisualEffectView::contentView() {
  if (!contentView_) {
    contentView_ = make<View>();
    contentView_->initWithFrame(bounds());
    contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(contentView_);
  }
  return contentView_;
}

}  // namespace kit
