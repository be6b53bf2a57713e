/*
 * Runs the state machine that turns touches into a gesture. The touch handlers keep the tracked
 * touches and their centroid, while setState() decides whether a recognition may go ahead, stores
 * the new state and fires the actions. Recognisers that depend on each other are linked weakly in
 * both directions, so an outcome here can release or fail those that wait for it. reset() returns
 * to possible, and allTouchesEnded() closes the gesture once no finger is down.
 */
#include "kit/views/GestureRecognizer.h"

#include <algorithm>

#include "kit/views/View.h"

namespace kit {

using State = GestureRecognizerState;

void GestureRecognizer::initWithTarget(const void* target, Action action) {
  if (action) addTarget(target, std::move(action));
}

void GestureRecognizer::addTarget(const void* target, Action action) {
  targets_.push_back({target, std::move(action)});
}

void GestureRecognizer::removeTarget(const void* target) {
  if (!target) {
    targets_.clear();
    return;
  }
  std::erase_if(targets_, [&](const Target& t) { return t.target == target; });
}

void GestureRecognizer::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled) {
    // Cancelling comes before the reset, so the actions see the cancelled state while the touches
    // are still listed.
    if (isActive()) setState(State::Cancelled);
    touches_.clear();
    reset();
  }
}

Point GestureRecognizer::locationInView(const View* view) const {
  // After the last lift there is no touch to average, so actions fired then get the remembered
  // centroid, and the division below never sees zero.
  if (touches_.empty()) return lastLocation_(view);
  double x = 0, y = 0;
  for (const auto& t : touches_) {
    Point p = t->locationInView(view);
    x += p.x, y += p.y;
  }
  return {x / touches_.size(), y / touches_.size()};
}

Point GestureRecognizer::lastLocation_(const View* view) const {
  return view ? view->convertPointFrom(lastWindowLocation_, nullptr) : lastWindowLocation_;
}

Point GestureRecognizer::locationOfTouch(size_t index, const View* view) const {
  if (index >= touches_.size()) return {};
  return touches_[index]->locationInView(view);
}

void GestureRecognizer::track(const TouchList& touches) {
  for (const auto& t : touches)
    if (std::find(touches_.begin(), touches_.end(), t) == touches_.end()) {
      touches_.push_back(t);
      gestureTouches_.push_back(t);
    }
  rememberLocation();
}

void GestureRecognizer::untrack(const TouchList& touches) {
  // The centroid is stored before the touches go, because it can't be computed from an empty list.
  rememberLocation();
  for (const auto& t : touches) std::erase(touches_, t);
}

void GestureRecognizer::rememberLocation() {
  if (touches_.empty()) return;
  double x = 0, y = 0;
  for (const auto& t : touches_) x += t->windowLocation().x, y += t->windowLocation().y;
  lastWindowLocation_ = {x / touches_.size(), y / touches_.size()};
}

void GestureRecognizer::touchesBegan(const TouchList& touches, const Event&) {
  track(touches);
}
void GestureRecognizer::touchesMoved(const TouchList&, const Event&) {
  rememberLocation();
}
void GestureRecognizer::touchesEnded(const TouchList& touches, const Event&) {
  untrack(touches);
}
void GestureRecognizer::touchesCancelled(const TouchList& touches, const Event&) {
  untrack(touches);
  if (isActive()) {
    setState(State::Cancelled);
  } else if (state_ == State::Possible) {
    setState(State::Failed);
  }
}

void GestureRecognizer::reset() {
  state_ = State::Possible;
  gestureTouches_.clear();
  waitingForRequirement_ = false;
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
  if (!other || other.get() == this) return;
  required_.push_back(other);
  other->dependents_.push_back(weakSelf<GestureRecognizer>());
}

bool GestureRecognizer::requirementsMet() const {
  for (const auto& w : required_) {
    auto r = w.lock();
    // A required recogniser that is gone, disabled or without a view can't block this one. One
    // that is merely possible does, since it may still recognise.
    if (r && r->isEnabled() && r->view() && r->state_ != State::Failed) return false;
  }
  return true;
}

bool GestureRecognizer::canRecognizeWith(GestureRecognizer& other) {
  if (auto d = delegate(); d && d->shouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other)) return true;
  if (auto d = other.delegate(); d && d->shouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this)) return true;
  return false;
}

namespace {
// The recognisers that share a touch with `gr`.
std::vector<std::shared_ptr<GestureRecognizer>> rivals(GestureRecognizer& gr) {
  std::vector<std::shared_ptr<GestureRecognizer>> out;
  for (const auto& t : gr.gestureTouches())
    for (const auto& other : t->gestureRecognizers())
      if (other.get() != &gr && std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
  return out;
}
}  // namespace

void GestureRecognizer::setState(State s) {
  auto keep = weak_from_this().lock();
  bool finished = state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed;
  // A finished gesture leaves its state only through possible, so a late cancel or failure is
  // ignored.
  if (finished && s != State::Possible) return;
  if (s == State::Possible) return reset();
  // Only the step from possible to began or ended has to pass the checks; later steps such as
  // began to changed go straight to storing the state.
  bool recognizing = state_ == State::Possible && (s == State::Began || s == State::Ended);
  if (recognizing) {
    if (!requirementsMet()) {
      // Recognised, but another recogniser must fail first: wait for it (discrete gestures).
      waitingForRequirement_ = true;
      return;
    }
    auto attached = view();
    bool allowed = !attached || attached->gestureRecognizerShouldBegin(*this);
    if (allowed)
      if (auto d = delegate()) allowed = d->gestureRecognizerShouldBegin(*this);
    if (allowed) {
      for (const auto& t : gestureTouches_) {
        auto hit = t->view();
        // A view that was hit may refuse recognisers attached to other views, even when the
        // delegates agreed.
        if (hit && hit != view() && !hit->allowsGestureRecognizerOfAncestor(*this)) allowed = false;
      }
    }
    auto others = rivals(*this);
    if (allowed) {
      for (const auto& o : others)
        if (o->isActive() && !canRecognizeWith(*o)) allowed = false;
    }
    if (!allowed) {
      state_ = State::Failed;
      return;
    }
    // Rivals are failed only after every check has passed, so a refused recogniser leaves them as
    // they were.
    for (const auto& o : others)
      if (o->state_ == State::Possible && !canRecognizeWith(*o)) o->setState(State::Failed);
    if (cancelsTouchesInView_) {
      for (const auto& t : gestureTouches_) {
        if (!t->deliversToView()) continue;
        // Cleared before the view is told, so the view gets one cancellation and the dispatcher
        // sends it nothing more for this touch.
        t->setDeliversToView(false);
        if (auto v = t->view()) {
          Event e(Event::Type::Touches, t->timestamp(), {t});
          v->touchesCancelled({t}, &e);
        }
      }
    }
  }
  state_ = s;
  if (s == State::Failed || s == State::Ended || s == State::Began) {
    // Recognisers waiting for this one go on (after a failure) or fail (after a recognition).
    auto deps = dependents_;
    for (const auto& w : deps)
      if (auto o = w.lock()) o->requirementChanged();
  }
  if (s != State::Failed) fire();
}

void GestureRecognizer::requirementChanged() {
  if (!waitingForRequirement_) return;
  for (const auto& w : required_) {
    auto r = w.lock();
    if (r && (r->state_ == State::Ended || r->isActive())) {
      waitingForRequirement_ = false;
      state_ = State::Failed;
      // When the fingers have already lifted, no later lift would bring this recogniser back to
      // possible.
      if (touches_.empty()) reset();
      return;
    }
  }
  if (!requirementsMet()) return;
  waitingForRequirement_ = false;
  setState(isDiscrete() ? State::Ended : State::Began);
  // A discrete gesture is over at once, and its touches may be long gone, so it is made ready
  // here, also when setState() refused it.
  if (isDiscrete()) reset();
}

void GestureRecognizer::fire() {
  // Copied so that an action may add or remove targets while the loop runs.
  auto targets = targets_;
  for (auto& t : targets) t.action(*this);
}

void GestureRecognizer::allTouchesEnded() {
  touches_.clear();  // none is down any more, also those this recogniser was not told of
  // A continuous gesture that never began has failed, and the next line then resets it. One that
  // waits for a requirement keeps its state for requirementChanged() to settle.
  if (state_ == State::Possible && !isDiscrete() && !waitingForRequirement_) state_ = State::Failed;
  if (state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed) reset();
}

}  // namespace kit
