/*
 * Keeps a layer's geometry and its place in the layer tree. Bounds, position, anchor point and
 * transform are the stored truth; the frame is worked out from them and setting it solves back for
 * size and position. A parent owns its sublayers, while the link upwards is weak, and insertions
 * go through insertSublayer, which keeps both ends in step.
 */
#include "kit/Layer.h"

#include <algorithm>

#include "kit/Expects.h"
#include "kit/View.h"

namespace kit {

Layer::~Layer() = default;

void Layer::setBounds(const Rect& bounds) {
  Rect old = bounds_;
  bounds_ = bounds;
  // The new bounds are stored first, so the view is told of the old ones while the layer already
  // has the new. Equal bounds tell it nothing.
  if (old != bounds) geometryChanged(old);
}

void Layer::setPosition(Point position) {
  position_ = position;
}

void Layer::setAnchorPoint(Point anchor) {
  anchorPoint_ = anchor;
}

void Layer::setTransform(const Transform3D& t) {
  transform_ = t;
}

Rect Layer::frame() const {
  // The box is laid around the anchor point, which the transform turns and scales about. The
  // bounds' origin plays no part in the frame.
  Rect local{-anchorPoint_.x * bounds_.width(), -anchorPoint_.y * bounds_.height(), bounds_.width(), bounds_.height()};
  return affineTransform().apply(local).offsetBy(position_.x, position_.y);
}

void Layer::setFrame(const Rect& frame) {
  AffineTransform t = affineTransform();
  Size size = bounds_.size;
  if (t.b == 0 && t.c == 0) {
    // Scale only (or identity): the bounds take the frame's size, undone by the scale.
    size = {t.a != 0 ? frame.width() / t.a : frame.width(), t.d != 0 ? frame.height() / t.d : frame.height()};
  }
  // With scale 2, anchor {0, 0} and frame {0, 0, 100, 40}, the size is {50, 20}; the scaled box
  // has its centre at {50, 20}, which leaves the position at {0, 0}. Under rotation or skew the
  // size stays and only the centre is matched.
  Rect local{-anchorPoint_.x * size.width, -anchorPoint_.y * size.height, size.width, size.height};
  Point c = t.apply(local).center();
  // Set before the bounds, because setBounds may call the view, which should find the position in
  // place.
  position_ = {frame.midX() - c.x, frame.midY() - c.y};
  setBounds({bounds_.origin, size});
}

Point Layer::convertToSuperlayer(Point p) const {
  Point v{p.x - bounds_.x() - anchorPoint_.x * bounds_.width(), p.y - bounds_.y() - anchorPoint_.y * bounds_.height()};
  Point q = affineTransform().apply(v);
  return {q.x + position_.x, q.y + position_.y};
}

Point Layer::convertFromSuperlayer(Point p) const {
  Point v = affineTransform().inverted().apply(Point{p.x - position_.x, p.y - position_.y});
  return {v.x + bounds_.x() + anchorPoint_.x * bounds_.width(), v.y + bounds_.y() + anchorPoint_.y * bounds_.height()};
}

void Layer::geometryChanged(const Rect& oldBounds) {
  if (view_) view_->layerBoundsChanged(oldBounds);
}

void Layer::detachChild(Layer* child) {
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& l) { return l.get() == child; });
  if (it != sublayers_.end()) {
    (*it)->superlayer_.reset();
    sublayers_.erase(it);
  }
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
  // Any index past the end means on top; insertSublayer clamps it.
  insertSublayer(layer, sublayers_.size() + 1);
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, size_t index) {
  LQ_EXPECTS(layer && layer.get() != this);
  auto keep = layer;
  layer->removeFromSuperlayer();
  // Clamped only after the removal, which shortens this list when the layer was already in it.
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
  layer->superlayer_ = weakSelf<Layer>();
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
  auto keep = layer;
  layer->removeFromSuperlayer();
  // The index is read after the removal. Moving A below C in [A, B, C] leaves [B, C] and index 1,
  // giving [B, A, C]; the earlier index 2 would put A above C.
  size_t i = sibling ? sibling->indexInSuperlayer() : npos;
  if (!sibling || sibling->superlayer().get() != this) i = 0;
  insertSublayer(layer, i);
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
  auto keep = layer;
  layer->removeFromSuperlayer();
  size_t i = sibling && sibling->superlayer().get() == this ? sibling->indexInSuperlayer() + 1 : sublayers_.size();
  insertSublayer(layer, i);
}

void Layer::replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& with) {
  if (!old || old->superlayer().get() != this) return;
  // Read before detaching, after which old has no parent and its index would be npos.
  size_t i = old->indexInSuperlayer();
  detachChild(const_cast<Layer*>(old));
  insertSublayer(with, i);
}

void Layer::removeFromSuperlayer() {
  if (auto parent = superlayer_.lock()) parent->detachChild(this);
  superlayer_.reset();
}

size_t Layer::indexInSuperlayer() const {
  auto parent = superlayer_.lock();
  if (!parent) return npos;
  for (size_t i = 0; i < parent->sublayers_.size(); ++i)
    if (parent->sublayers_[i].get() == this) return i;
  return npos;
}

}  // namespace kit
