/*
 * Lays a tint chosen by the blur style over the view's area and keeps a content view filling its
 * bounds. Without an effect there is no tint and nothing is drawn.
 */
#include "kit/views/VisualEffectView.h"

#include "kit/graphics/GraphicsContext.h"

namespace kit {

void VisualEffectView::initWithEffect(std::optional<BlurEffect> effect) {
  effect_ = effect;
  initWithFrame({});
}

void VisualEffectView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  contentView();
}

// Made on first use, which initWithFrame() forces. The flexible width and height make it follow
// later size changes.
const std::shared_ptr<View>& VisualEffectView::contentView() {
  if (!contentView_) {
    contentView_ = make<View>();
    contentView_->initWithFrame(bounds());
    contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(contentView_);
  }
  return contentView_;
}

// Hides the non-virtual View::tintColor() instead of overriding it, so a call through a View
// pointer gets the inherited tint.
std::optional<Color> VisualEffectView::tintColor() const {
  if (!effect_) return std::nullopt;
  switch (effect_->style) {
    case BlurEffectStyle::ExtraLight:
      return Color::white(0.98, 0.9);
    case BlurEffectStyle::Light:
      return Color::white(0.97, 0.85);
    case BlurEffectStyle::Dark:
      return Color::white(0.11, 0.75);
  }
  return std::nullopt;
}

void VisualEffectView::drawRect(const Rect& rect) {
  auto tint = tintColor();
  auto* g = GraphicsContext::current();
  if (!tint || !g) return;
  g->setFillColor(*tint);
  g->fillRect(rect);
}

}  // namespace kit
