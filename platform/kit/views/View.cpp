/*
 * Implements the view tree and what hangs on it: layout, coordinate conversion, hit testing,
 * gesture recognisers and access by key path. Geometry lives in a layer made on first use, and
 * changes to the subview list are mirrored in the layer tree. Parents own their subviews, while
 * children point back weakly. Size changes mark a view for layout, and a posted pass then walks
 * down from the windows. Many loops run over a copy of the subview list, because the callbacks
 * they make may change it.
 */
#include "kit/views/View.h"

#include <algorithm>

#include "kit/core/Expects.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/system/Device.h"
#include "kit/views/GestureRecognizer.h"
#include "kit/views/Window.h"

namespace kit {
namespace {

// One layout pass per turn of the main loop over the visible windows.
struct LayoutPass {
  // True while a pass is posted, so many layout requests in one turn share a single pass.
  bool pending = false;
};

void scheduleLayoutPass() {
  auto pass = Singleton<LayoutPass>::get();
  if (pass->pending) return;
  pass->pending = true;
  RunLoop::main().post([] {
    // Cleared before the layout runs, so a request made during the pass posts another one.
    Singleton<LayoutPass>::get()->pending = false;
    for (const auto& w : Window::windows()) w->layoutIfNeeded();
  });
}

}  // namespace

View::~View() {
  // Layers and subviews may be held elsewhere and outlive this view, so their links back to it are
  // cut here.
  if (layer_) layer_->view_ = nullptr;
  for (auto& sv : subviews_) sv->superview_.reset();
}

void View::initWithFrame(const Rect& frame) {
  setFrame(frame);
}

const std::shared_ptr<Layer>& View::layer() const {
  // Created on first use even from const methods; the raw back pointer is cleared by the
  // destructor.
  if (!layer_) {
    layer_ = makeLayer();
    layer_->view_ = const_cast<View*>(this);
  }
  return layer_;
}

void View::setFrame(const Rect& frame) {
  layer()->setFrame(frame);
}

void View::setBounds(const Rect& bounds) {
  layer()->setBounds(bounds);
}

double View::contentScaleFactor() const {
  return contentScaleFactor_ ? *contentScaleFactor_ : Screen::main().scale();
}

Color View::tintColor() const {
  // The nearest view with its own tint wins, starting with this one; a standard blue applies when
  // none is set up to the root.
  for (const View* v = this; v; v = v->superview_.lock().get())
    if (v->tintColor_) return *v->tintColor_;
  return Color::rgb(0, 122 / 255.0, 1);
}

// --- the hierarchy

std::shared_ptr<View> View::viewWithTag(long tag) {
  // Depth-first and starting with this view, so with duplicate tags a parent wins over its
  // children and an earlier subview's branch over a later one.
  if (tag_ == tag) return self<View>();
  for (const auto& sv : subviews_)
    if (auto found = sv->viewWithTag(tag)) return found;
  return nullptr;
}

std::shared_ptr<Window> View::window() const {
  // The walk starts at this view, so a window returns itself; a tree without a window at or above
  // this view gives null.
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    if (auto w = dynamic_cast<const Window*>(v)) return std::const_pointer_cast<Window>(w->self<Window>());
  }
  return nullptr;
}

bool View::isDescendantOfView(const View* view) const {
  if (!view) return false;
  // A view counts as its own descendant, which endEditing() and the cycle check in
  // insertSubviewAt() rely on.
  for (const View* v = this; v; v = v->superview_.lock().get())
    if (v == view) return true;
  return false;
}

void View::addSubview(const std::shared_ptr<View>& view) {
  insertSubviewAt(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) {
  insertSubviewAt(view, index);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  if (it == subviews_.end()) return addSubview(view);
  size_t index = static_cast<size_t>(it - subviews_.begin()) + 1;
  // insertSubviewAt() takes the view out before inserting, which shifts later siblings down by
  // one. In [A, B, C], moving A above B computes 2, corrected to 1, and gives [B, A, C].
  if (view->superview_.lock().get() == this) {
    auto cur = std::find(subviews_.begin(), subviews_.end(), view);
    if (cur < it) --index;
  }
  insertSubviewAt(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  if (it == subviews_.end()) return addSubview(view);
  size_t index = static_cast<size_t>(it - subviews_.begin());
  // Same correction as above: in [A, B, C], moving A below C computes 2, corrected to 1, and gives
  // [B, A, C].
  if (view->superview_.lock().get() == this) {
    auto cur = std::find(subviews_.begin(), subviews_.end(), view);
    if (cur < it) --index;
  }
  insertSubviewAt(view, index);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
  if (!view || view->superview_.lock().get() != this) return;
  // The index is one too high once the view is taken out; insertSubviewAt() clamps it to the end.
  insertSubviewAt(view, subviews_.size());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
  if (!view || view->superview_.lock().get() != this) return;
  insertSubviewAt(view, 0);
  // The insertion places the layer just below the next subview's layer; this moves it to the very
  // bottom, also under sublayers that belong to no subview.
  layer()->insertSublayer(view->layer(), 0);
}

void View::exchangeSubviews(size_t index1, size_t index2) {
  if (index1 >= subviews_.size() || index2 >= subviews_.size() || index1 == index2) return;
  auto a = subviews_[index1], b = subviews_[index2];
  // Layer positions are looked up separately, because a layer can hold sublayers that are not
  // subviews and the two indexes may then differ.
  size_t la = a->layer()->indexInSuperlayer(), lb = b->layer()->indexInSuperlayer();
  std::swap(subviews_[index1], subviews_[index2]);
  std::swap(layer_->sublayers_[la], layer_->sublayers_[lb]);
}

void View::insertSubviewAt(const std::shared_ptr<View>& view, size_t index) {
  LQ_EXPECTS(view && view.get() != this);
  // Inserting an ancestor would make a cycle, and the walks up and down the tree would not end.
  LQ_EXPECTS(!isDescendantOfView(view.get()));
  // Holds the view while its old parent's list gives up its reference.
  auto keep = view;
  auto old = view->superview_.lock();
  if (old.get() == this) {
    // Reordering among the same siblings: no moves are announced.
    subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  } else {
    auto oldWindow = view->window();
    auto newWindow = window();
    // The "will" calls run while the old links are still in place, the "did" calls after the new
    // superview is set. Window calls are made just when the window really changes.
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow) view->notifyWillMoveToWindow(newWindow.get());
    if (old) {
      old->willRemoveSubview(view.get());
      old->subviews_.erase(std::find(old->subviews_.begin(), old->subviews_.end(), view));
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = weakSelf<View>();
    // A view moved from a window into a tree without one must not keep the first responder.
    if (oldWindow != newWindow && !newWindow) view->endEditing(true);
    view->didMoveToSuperview();
    if (oldWindow != newWindow) view->notifyDidMoveToWindow();
    didAddSubview(view.get());
    view->setNeedsLayout();
  }
  // The layer goes just below the layer of the next subview up, or on top.
  if (index + 1 < subviews_.size()) {
    layer()->insertSublayerBelow(view->layer(), subviews_[index + 1]->layer().get());
  } else {
    layer()->addSublayer(view->layer());
  }
}

void View::removeFromSuperview() {
  auto sv = superview_.lock();
  if (!sv) return;
  // The parent's list may hold the last strong reference, and members are still used after the
  // erase.
  auto keep = self<View>();
  auto oldWindow = window();
  // Done while the view is still linked into its old tree, before any callback or unlinking.
  endEditing(true);
  willMoveToSuperview(nullptr);
  if (oldWindow) notifyWillMoveToWindow(nullptr);
  sv->willRemoveSubview(this);
  // Looked up after the callbacks, which may already have changed the list.
  auto it = std::find(sv->subviews_.begin(), sv->subviews_.end(), keep);
  if (it != sv->subviews_.end()) sv->subviews_.erase(it);
  layer()->removeFromSuperlayer();
  superview_.reset();
  didMoveToSuperview();
  if (oldWindow) notifyDidMoveToWindow();
}

void View::notifyWillMoveToWindow(Window* w) {
  // A parent is told before its subviews, here and in the matching "did" method.
  willMoveToWindow(w);
  auto subs = subviews_;
  for (auto& sv : subs) sv->notifyWillMoveToWindow(w);
}

void View::notifyDidMoveToWindow() {
  didMoveToWindow();
  auto subs = subviews_;
  for (auto& sv : subs) sv->notifyDidMoveToWindow();
}

// --- layout

void View::layerBoundsChanged(const Rect& oldBounds) {
  // A change of the bounds origin alone, as in scrolling, needs no new layout. For a new size,
  // subviews are autoresized first and the size hook runs last.
  if (oldBounds.size == bounds().size) return;
  if (autoresizesSubviews_) resizeSubviews(oldBounds.size);
  setNeedsLayout();
  if (contentMode_ == ContentMode::Redraw) setNeedsDisplay();
  boundsSizeDidChange(oldBounds.size);
}

void View::resizeSubviews(const Size& oldSize) {
  Size newSize = bounds().size;
  auto subs = subviews_;
  for (auto& sv : subs) sv->autoresize(oldSize, newSize);
}

namespace {
// Shares `delta` among the flexible parts of (lead, size, trail) in proportion to their lengths
// (equally when they are all zero).
void share(double delta, bool fl, bool fs, bool ft, double& lead, double& size, double trail) {
  int n = fl + fs + ft;
  if (n == 0 || delta == 0) return;
  // With lead 20 fixed, size 60 and trail 20 flexible, and delta 40, the total is 80 and size
  // grows by 30. The other 10 falls to the trail, which is not returned because it follows from
  // the rest.
  double total = (fl ? lead : 0) + (fs ? size : 0) + (ft ? trail : 0);
  auto part = [&](bool flex, double len) {
    if (!flex) return 0.0;
    return total > 0 ? delta * len / total : delta / n;
  };
  double dl = part(fl, lead), ds = part(fs, size);
  lead += dl;
  size += ds;
}
}  // namespace

void View::autoresize(const Size& oldSuper, const Size& newSuper) {
  unsigned m = autoresizingMask_;
  if (m == AutoresizingNone) return;
  Rect f = frame();
  double x = f.x(), w = f.width(), y = f.y(), h = f.height();
  // The trailing margin is what the old parent size leaves beyond the frame. A frame at x 10 with
  // width 80 in a parent of 100, flexible in width alone, becomes 130 wide when the parent grows
  // to 150.
  share(newSuper.width - oldSuper.width, m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth,
        m & AutoresizingFlexibleRightMargin, x, w, oldSuper.width - f.maxX());
  share(newSuper.height - oldSuper.height, m & AutoresizingFlexibleTopMargin, m & AutoresizingFlexibleHeight,
        m & AutoresizingFlexibleBottomMargin, y, h, oldSuper.height - f.maxY());
  Rect nf{x, y, w, h};
  if (nf != f) setFrame(nf);
}

void View::setNeedsLayout() {
  needsLayout_ = true;
  scheduleLayoutPass();
}

void View::layoutIfNeeded() {
  // Keeps the view alive if layoutSubviews() drops its last owner; unlike shared_from_this(), this
  // gives null and does not throw when no shared_ptr owns the view.
  auto keep = weak_from_this().lock();
  if (needsLayout_) {
    // Cleared first, so that a request made inside layoutSubviews() is kept for a later pass.
    needsLayout_ = false;
    layoutSubviews();
  }
  // Copied after the layout, so subviews added there are included. The walk goes on below a view
  // that needs no layout itself, since a subview may.
  auto subs = subviews_;
  for (auto& sv : subs) sv->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const {
  // By default the current size fits, so sizeToFit() has an effect once a subclass overrides this.
  return bounds().size;
}

void View::sizeToFit() {
  Rect f = frame();
  setFrame({f.origin, sizeThatFits(bounds().size)});
}

void View::setNeedsDisplay() {
  layer()->setNeedsDisplay();
}

// --- coordinates

namespace {
Point toRoot(const View* v, Point p) {
  for (; v; v = v->superview().get()) {
    // Stops before the root's own layer, so the result is in the root's inner space, which for
    // views in a window is window space.
    if (!v->superview()) break;
    p = v->layer()->convertToSuperlayer(p);
  }
  return p;
}
Point fromRoot(const View* v, Point p) {
  std::vector<const View*> chain;
  for (; v && v->superview(); v = v->superview().get()) chain.push_back(v);
  // The chain was collected from the view upwards, so it is applied in reverse, from just below
  // the root down to the view.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->layer()->convertFromSuperlayer(p);
  return p;
}
}  // namespace

Point View::convertPoint(Point p, const View* to) const {
  // Goes through the root's space, and a null target leaves the point there. The result has
  // meaning when both views share a root.
  Point r = toRoot(this, p);
  return to ? fromRoot(to, r) : r;
}

Point View::convertPointFrom(Point p, const View* from) const {
  Point r = from ? toRoot(from, p) : p;
  return fromRoot(this, r);
}

Rect View::convertRect(const Rect& r, const View* to) const {
  // Converts all four corners and returns the box around them, since a transform may turn the
  // rectangle: a 10 by 10 square turned by 45 degrees gives a box about 14.1 wide.
  Point a = convertPoint({r.minX(), r.minY()}, to), b = convertPoint({r.maxX(), r.minY()}, to);
  Point c = convertPoint({r.minX(), r.maxY()}, to), d = convertPoint({r.maxX(), r.maxY()}, to);
  double x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  double y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect View::convertRectFrom(const Rect& r, const View* from) const {
  // As in convertRect(), the result is the upright box around the four converted corners.
  Point a = convertPointFrom({r.minX(), r.minY()}, from), b = convertPointFrom({r.maxX(), r.minY()}, from);
  Point c = convertPointFrom({r.minX(), r.maxY()}, from), d = convertPointFrom({r.maxX(), r.maxY()}, from);
  double x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  double y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  return {x0, y0, x1 - x0, y1 - y0};
}

// --- hit testing and the responder chain

std::shared_ptr<View> View::hitTest(Point p, const Event* event) {
  // A hidden, disabled or nearly transparent view takes its whole subtree out of hit testing.
  if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
  if (!pointInside(p, event)) return nullptr;
  auto subs = subviews_;
  // Later subviews lie in front, so the search runs backwards and the frontmost hit wins. Subviews
  // are not asked about points for which pointInside() was false here.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    Point q = (*it)->layer()->convertFromSuperlayer(p);
    if (auto hit = (*it)->hitTest(q, event)) return hit;
  }
  return self<View>();
}

bool View::pointInside(Point p, const Event*) const {
  return bounds().contains(p);
}

std::shared_ptr<Responder> View::nextResponder() const {
  // The controller comes before the superview in the chain.
  if (auto vc = viewDelegate_.lock()) return vc;
  return superview_.lock();
}

bool View::endEditing(bool force) {
  auto fr = currentFirstResponder();
  auto v = std::dynamic_pointer_cast<View>(fr);
  // Editing elsewhere, or none at all, counts as success and leaves the first responder alone.
  if (!v || !v->isDescendantOfView(this)) return true;
  if (v->resignFirstResponder()) return true;
  // Reached when the responder refused; without force the refusal is reported as false and it
  // stays first responder.
  if (force) {
    v->forceResignFirstResponder();
    return true;
  }
  return false;
}

// --- gesture recognisers

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  LQ_EXPECTS(recognizer);
  // A recogniser belongs to one view at a time: adding it again here does nothing, and adding it
  // from another view removes it there first.
  if (auto old = recognizer->view()) {
    if (old.get() == this) return;
    old->removeGestureRecognizer(recognizer.get());
  }
  gestureRecognizers_.push_back(recognizer);
  recognizer->attachToView(self<View>());
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(gestureRecognizers_.begin(), gestureRecognizers_.end(),
                         [&](const auto& g) { return g.get() == recognizer; });
  if (it == gestureRecognizers_.end()) return;
  // The list may hold the last reference, and the recogniser is still used below.
  auto keep = *it;
  gestureRecognizers_.erase(it);
  // An active gesture is cancelled while the view is still attached; detaching and resetting come
  // after.
  if (keep->isActive()) keep->setState(GestureRecognizerState::Cancelled);
  keep->detachFromView();
  keep->reset();
}

}  // namespace kit

namespace kit {

// --- key-value access

Value View::valueForKeyPath(const std::string& path) const {
  // The prefix "layer." has six characters; the rest of the path is resolved by the layer.
  if (path.starts_with("layer.")) return layer()->valueForKeyPath(path.substr(6));
  auto dot = path.find('.');
  // Splits at the first dot: "frame.size.width" becomes "frame" and "size.width". Without a dot
  // the whole path is the key and the rest is empty.
  std::string key = path.substr(0, dot), rest = dot == std::string::npos ? "" : path.substr(dot + 1);
  Value whole;
  if (key == "frame")
    whole = frame();
  else if (key == "bounds")
    whole = bounds();
  else if (key == "center")
    whole = center();
  else if (key == "alpha")
    whole = alpha();
  else if (key == "transform")
    whole = transform();
  else if (key == "backgroundColor")
    whole = backgroundColor() ? Value(*backgroundColor()) : Value{};
  else if (key == "hidden")
    whole = isHidden() ? 1.0 : 0.0;
  else if (key == "tag")
    whole = static_cast<double>(tag_);
  else if (key == "userInteractionEnabled")
    whole = userInteractionEnabled_ ? 1.0 : 0.0;
  else if (key == "clipsToBounds")
    whole = clipsToBounds() ? 1.0 : 0.0;
  else if (key == "tintColor")
    whole = tintColor();
  else
    return {};
  return value::part(whole, rest);
}

bool View::setValueForKeyPath(const Value& v, const std::string& path) {
  if (path.starts_with("layer.")) return layer()->setValueForKeyPath(v, path.substr(6));
  auto dot = path.find('.');
  std::string key = path.substr(0, dot), rest = dot == std::string::npos ? "" : path.substr(dot + 1);
  // Reads the whole property, replaces the addressed part and writes the whole back through its
  // setter, so changing one part of a frame keeps the others.
  Value whole = valueForKeyPath(key);
  // An empty value means an unknown key, except for the background colour, which may simply be
  // unset.
  if (key != "backgroundColor" && value::isNone(whole)) return false;
  if (!value::setPart(whole, rest, v)) return false;
  // Flags travel as numbers, and anything but 0 sets them.
  auto n = value::as<double>(whole);
  if (key == "frame") {
    if (auto r = value::as<Rect>(whole)) return setFrame(*r), true;
  } else if (key == "bounds") {
    if (auto r = value::as<Rect>(whole)) return setBounds(*r), true;
  } else if (key == "center") {
    if (auto p = value::as<Point>(whole)) return setCenter(*p), true;
  } else if (key == "alpha" && n) {
    return setAlpha(*n), true;
  } else if (key == "transform") {
    if (auto t = value::as<AffineTransform>(whole)) return setTransform(*t), true;
    // A 3D transform is also accepted, but reduced to its affine form.
    if (auto t = value::as<Transform3D>(whole)) return setTransform(t->affine()), true;
  } else if (key == "backgroundColor") {
    if (auto c = value::as<Color>(whole)) return setBackgroundColor(*c), true;
    if (value::isNone(whole)) return setBackgroundColor(std::nullopt), true;
  } else if (key == "hidden" && n) {
    return setHidden(*n != 0), true;
  } else if (key == "tag" && n) {
    return setTag(static_cast<long>(*n)), true;
  } else if (key == "userInteractionEnabled" && n) {
    return setUserInteractionEnabled(*n != 0), true;
  } else if (key == "clipsToBounds" && n) {
    return setClipsToBounds(*n != 0), true;
  } else if (key == "tintColor") {
    if (auto c = value::as<Color>(whole)) return setTintColor(*c), true;
  }
  // Reached when the key has no branch above or the value has the wrong type for it; no setter has
  // run then.
  return false;
}

}  // namespace kit
