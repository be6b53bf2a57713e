/*
 * Holds a layer's model values, its place in the layer tree and its running animations. The
 * animatable setters hand the old value to View while a view backs the layer, then store the new
 * one and call changes::note(). Tree edits meet in insertSublayer and detachChild, which keep the
 * parent's owning list and the child's weak back pointer in step. Key paths split at the first
 * dot: the head goes to the virtual key methods, the tail to the value helpers. Presentation
 * values lay the animations over a copy, leaving the model as it is.
 */
#include "kit/views/Layer.h"

#include <algorithm>
#include <cmath>

#include "kit/core/Clock.h"
#include "kit/core/Expects.h"
#include "kit/views/Animation.h"
#include "kit/views/Transaction.h"
#include "kit/views/View.h"

namespace kit {

Layer::~Layer() = default;

void Layer::setBounds(const Rect& bounds) {
  // The old rect is copied because bounds_ is overwritten before geometryChanged passes it on; the
  // view is told last, when the layer already has its new bounds.
  Rect old = bounds_;
  if (old == bounds) return;
  if (view_) View::recordAnimatableChange(*this, "bounds", old);
  bounds_ = bounds;
  changes::note();
  geometryChanged(old);
}

void Layer::setPosition(Point position) {
  if (position == position_) return;
  if (view_) View::recordAnimatableChange(*this, "position", position_);
  position_ = position;
  changes::note();
}

// Position and bounds stay, so the frame moves: with 100 by 50 bounds and no transform, going from
// (0.5, 0.5) to (0, 0) shifts it by (50, 25).
void Layer::setAnchorPoint(Point anchor) {
  anchorPoint_ = anchor;
  changes::note();
}

void Layer::setTransform(const Transform3D& t) {
  if (t == transform_) return;
  if (view_) View::recordAnimatableChange(*this, "transform", transform_);
  transform_ = t;
  changes::note();
}

void Layer::setOpacity(double o) {
  if (o == opacity_) return;
  if (view_) View::recordAnimatableChange(*this, "opacity", opacity_);
  opacity_ = o;
  changes::note();
}

// No colour is recorded as an empty Value, the form in which valueForKey reports it and
// setValueForKey takes it back.
void Layer::setBackgroundColor(std::optional<Color> c) {
  if (c == backgroundColor_) return;
  if (view_)
    View::recordAnimatableChange(*this, "backgroundColor", backgroundColor_ ? Value(*backgroundColor_) : Value{});
  backgroundColor_ = c;
  changes::note();
}

// Works relative to the anchor point, which position_ places in the superlayer. With 100 by 50
// bounds, anchor (0.5, 0.5) and position (200, 100), the untransformed frame is (150, 75, 100,
// 50). The bounds' origin plays no part.
Rect Layer::frame() const {
  Rect local{-anchorPoint_.x * bounds_.width(), -anchorPoint_.y * bounds_.height(), bounds_.width(), bounds_.height()};
  return affineTransform().apply(local).offsetBy(position_.x, position_.y);
}

// Solves for a size first, then for the position that centres the transformed box on the frame.
// Under a scale of 2, a frame 200 wide gives bounds 100 wide. At other angles the size stays and
// only the position follows the frame.
void Layer::setFrame(const Rect& frame) {
  AffineTransform t = affineTransform();
  Size size = bounds_.size;
  constexpr double kFlat = 1e-12;  // what a computed sine or cosine of a right angle leaves over
  // Tests for exact zeros; a half turn whose computed sine leaves a tiny remainder goes to the
  // last branch instead. A zero scale can't be divided out, so that side takes the frame's length.
  if (t.b == 0 && t.c == 0) {
    // Scale only (or identity): the bounds take the frame's size, undone by the scale.
    size = {t.a != 0 ? frame.width() / t.a : frame.width(), t.d != 0 ? frame.height() / t.d : frame.height()};
  } else if (std::abs(t.a) < kFlat && std::abs(t.d) < kFlat) {
    // A quarter turn (with a scale): the frame's width lies along the bounds' height, as the
    // platform sets it, so that a turned picture given the screen's frame fills the screen.
    size = {frame.height() / std::abs(t.b), frame.width() / std::abs(t.c)};
  } else if (std::abs(t.b) < kFlat && std::abs(t.c) < kFlat) {
    // A half turn: the sides stay where they are.
    size = {frame.width() / std::abs(t.a), frame.height() / std::abs(t.d)};
  }
  Rect local{-anchorPoint_.x * size.width, -anchorPoint_.y * size.height, size.width, size.height};
  // This centre is relative to the anchor point. For anchor (0, 0), no transform and frame (10,
  // 20, 100, 50) it is (50, 25), and taking it from the frame's middle (60, 45) gives position
  // (10, 20).
  Point c = t.apply(local).center();
  setPosition({frame.midX() - c.x, frame.midY() - c.y});
  setBounds({bounds_.origin, size});
}

// Takes off the bounds' origin and the anchor offset, transforms, then adds the position. Unlike
// in frame(), the origin counts here: a layer scrolled to (0, 30) shows its point (0, 30) at its
// top left corner.
Point Layer::convertToSuperlayer(Point p) const {
  Point v{p.x - bounds_.x() - anchorPoint_.x * bounds_.width(), p.y - bounds_.y() - anchorPoint_.y * bounds_.height()};
  Point q = affineTransform().apply(v);
  return {q.x + position_.x, q.y + position_.y};
}

// Undoes convertToSuperlayer in reverse order, so it needs a transform that can be inverted.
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
    // Erasing may drop the child's last owner, so its back pointer is cleared beforehand and the
    // child isn't touched afterwards.
    sublayers_.erase(it);
    changes::note();
  }
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
  // An index past the end, which insertSublayer clamps once the layer has left its old place;
  // adding a present sublayer again therefore moves it to the top.
  insertSublayer(layer, sublayers_.size() + 1);
}

// The index counts positions after the layer has been removed: moving A to 2 in [A, B, C] goes
// through [B, C] and ends as [B, C, A].
void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, size_t index) {
  LQ_EXPECTS(layer && layer.get() != this);
  // An owner of its own, so that the layer outlives its removal from the old parent.
  auto keep = layer;
  layer->removeFromSuperlayer();
  // Clamped only now, since the removal may have shortened this very list.
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
  layer->superlayer_ = weakSelf<Layer>();
  changes::note();
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
  auto keep = layer;
  // Removing first makes the sibling's index right for the shortened list. Moving A below C in [A,
  // B, C] finds C at 1 and gives [B, A, C]; the earlier index 2 would have put A above C.
  layer->removeFromSuperlayer();
  size_t i = sibling ? sibling->indexInSuperlayer() : npos;
  // A null sibling, or one that isn't in this layer, sends the layer to the bottom;
  // insertSublayerAbove sends it to the top.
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
  // Read before detaching, since a layer without a superlayer has no index.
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

// --- animations

void Layer::addAnimation(std::shared_ptr<Animation> animation, const std::string& key) {
  LQ_EXPECTS(animation);
  // Keeps the layer alive to the end of the call, as stopping one animation and starting another
  // run code that could release it. For a layer no shared pointer owns this is simply null.
  auto keep = weak_from_this().lock();
  // The copy is what gets listed and started, so animationForKey returns it and not the object
  // passed in.
  auto running = animation->copy();
  Transaction::animationAdded(*running);
  // A key names one animation at a time; those added with an empty key pile up side by side.
  if (!key.empty()) removeAnimationForKey(key);
  // Listed before it starts, so that a finish reported during startOn finds its entry.
  animations_.emplace_back(key, running);
  running->startOn(*this);
}

std::shared_ptr<Animation> Layer::animationForKey(const std::string& key) const {
  for (const auto& [k, a] : animations_)
    if (!key.empty() && k == key) return a;
  return nullptr;
}

void Layer::removeAnimationForKey(const std::string& key) {
  for (auto it = animations_.begin(); it != animations_.end(); ++it) {
    if (it->first == key) {
      auto a = it->second;
      // Erased before stop, which may call back into this layer and change the list; the iterator
      // isn't used again.
      animations_.erase(it);
      a->stop(false);
      return;
    }
  }
}

void Layer::removeAllAnimations() {
  // The list is moved out first, so animations added while the old ones stop land in the fresh
  // list and keep running.
  auto all = std::move(animations_);
  animations_.clear();
  for (auto& [k, a] : all) a->stop(false);
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& [k, a] : animations_)
    if (!k.empty()) keys.push_back(k);
  return keys;
}

void Layer::animationDidFinish(const Animation* animation) {
  auto keep = weak_from_this().lock();
  std::shared_ptr<Animation> a;
  for (auto it = animations_.begin(); it != animations_.end(); ++it) {
    if (it->second.get() == animation) {
      a = it->second;
      // An animation that isn't removed on completion stays listed, which lets
      // presentationValueForKeyPath go on showing its fill.
      if (a->isRemovedOnCompletion()) animations_.erase(it);
      break;
    }
  }
  if (a) a->stop(true);
}

// --- key-value access

namespace {
// Splits at the first dot only: "transform.rotation.z" gives "transform" and "rotation.z", while
// "opacity" gives an empty rest.
std::pair<std::string, std::string> splitKey(const std::string& path) {
  auto dot = path.find('.');
  if (dot == std::string::npos) return {path, {}};
  return {path.substr(0, dot), path.substr(dot + 1)};
}
}  // namespace

Value Layer::valueForKeyPath(const std::string& path) const {
  auto [key, rest] = splitKey(path);
  return value::part(valueForKey(key), rest);
}

bool Layer::setValueForKeyPath(const Value& v, const std::string& path) {
  auto [key, rest] = splitKey(path);
  if (rest.empty()) return setValueForKey(v, key);
  // A part is written by changing a copy of the whole: setting "position.x" to 5 on (1, 2) stores
  // (5, 2) through setPosition. If setPart refuses, nothing is stored.
  Value whole = valueForKey(key);
  return value::setPart(whole, rest, v) && setValueForKey(whole, key);
}

Value Layer::presentationValueForKeyPath(const std::string& path) const {
  auto [key, rest] = splitKey(path);
  Value whole = valueForKey(key);
  double now = Clock::current().now();
  // Later animations are laid over earlier ones, all sampled at the same moment.
  for (const auto& [k, a] : animations_) {
    bool shows = a->isRunning() || (a->fillMode() == FillMode::Forwards || a->fillMode() == FillMode::Both);
    if (!shows) continue;
    for (const auto& kp : a->keyPaths()) {
      auto [akey, arest] = splitKey(kp);
      // Only the heads are compared, so animating "position" also shows in "position.x", but not
      // in "frame", which has a key of its own.
      if (akey != key) continue;
      Value v = a->valueAt(kp, now);
      if (!value::isNone(v)) value::setPart(whole, arest, v);
    }
  }
  return value::part(whole, rest);
}

Value Layer::valueForKey(const std::string& k) const {
  if (k == "bounds") return bounds_;
  if (k == "position") return position_;
  if (k == "frame") return frame();
  if (k == "anchorPoint") return anchorPoint_;
  if (k == "zPosition") return zPosition_;
  if (k == "transform") return transform_;
  if (k == "sublayerTransform") return sublayerTransform_;
  if (k == "opacity") return opacity_;
  if (k == "hidden") return hidden_ ? 1.0 : 0.0;
  if (k == "backgroundColor") return backgroundColor_ ? Value(*backgroundColor_) : Value{};
  if (k == "cornerRadius") return cornerRadius_;
  if (k == "borderWidth") return borderWidth_;
  if (k == "borderColor") return borderColor_;
  if (k == "masksToBounds") return masksToBounds_ ? 1.0 : 0.0;
  if (k == "shadowColor") return shadowColor_;
  if (k == "shadowOpacity") return shadowOpacity_;
  if (k == "shadowOffset") return shadowOffset_;
  if (k == "shadowRadius") return shadowRadius_;
  if (k == "contentsScale") return contentsScale_;
  return {};
}

// Writes go through the setters, so they are recorded and noted like direct calls. A value of the
// wrong kind leaves its optional empty and falls through to false.
bool Layer::setValueForKey(const Value& v, const std::string& k) {
  auto n = value::as<double>(v);
  auto p = value::as<Point>(v);
  auto r = value::as<Rect>(v);
  auto c = value::as<Color>(v);
  if (k == "bounds" && r) return setBounds(*r), true;
  if (k == "position" && p) return setPosition(*p), true;
  if (k == "frame" && r) return setFrame(*r), true;
  if (k == "anchorPoint" && p) return setAnchorPoint(*p), true;
  if (k == "zPosition" && n) return setZPosition(*n), true;
  if (k == "transform") {
    if (auto t = value::as<Transform3D>(v)) return setTransform(*t), true;
    if (auto a = value::as<AffineTransform>(v)) return setAffineTransform(*a), true;
    return false;
  }
  if (k == "sublayerTransform") {
    if (auto t = value::as<Transform3D>(v)) return setSublayerTransform(*t), true;
    return false;
  }
  if (k == "opacity" && n) return setOpacity(*n), true;
  if (k == "hidden" && n) return setHidden(*n != 0), true;
  // An empty value clears the colour, whereas any other value that isn't a colour is refused.
  if (k == "backgroundColor" && (c || value::isNone(v)))
    return setBackgroundColor(c ? std::optional<Color>(*c) : std::nullopt), true;
  if (k == "cornerRadius" && n) return setCornerRadius(*n), true;
  if (k == "borderWidth" && n) return setBorderWidth(*n), true;
  if (k == "borderColor" && c) return setBorderColor(*c), true;
  if (k == "masksToBounds" && n) return setMasksToBounds(*n != 0), true;
  if (k == "shadowColor" && c) return setShadowColor(*c), true;
  if (k == "shadowOpacity" && n) return setShadowOpacity(*n), true;
  if (k == "shadowOffset") {
    if (auto s = value::as<Size>(v)) return setShadowOffset(*s), true;
    return false;
  }
  if (k == "shadowRadius" && n) return setShadowRadius(*n), true;
  if (k == "contentsScale" && n) return setContentsScale(*n), true;
  return false;
}

}  // namespace kit
