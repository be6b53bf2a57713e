#include "kit/views/Animation.h"

#include <cmath>

#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"

namespace kit {
namespace {

Value addValues(const Value& a, const Value& b) {
  if (a.index() != b.index()) return b;
  if (auto da = value::as<double>(a)) return *da + std::get<double>(b);
  if (auto pa = value::as<Point>(a)) {
    auto pb = std::get<Point>(b);
    return Point{pa->x + pb.x, pa->y + pb.y};
  }
  if (auto sa = value::as<Size>(a)) {
    auto sb = std::get<Size>(b);
    return Size{sa->width + sb.width, sa->height + sb.height};
  }
  return b;
}

}  // namespace

// --- Animation

double Animation::activeDuration() const {
  if (speed_ == 0) return std::numeric_limits<double>::infinity();
  double reps = repeatCount_ > 0 ? static_cast<double>(repeatCount_) : 1.0;
  if (std::isinf(reps)) return std::numeric_limits<double>::infinity();
  return duration_ * reps * (autoreverses_ ? 2 : 1) / std::fabs(speed_);
}

double Animation::progressAtLocal(double local) const {
  if (duration_ <= 0) return 1;
  double reps = repeatCount_ > 0 ? static_cast<double>(repeatCount_) : 1.0;
  double cycle = duration_ * (autoreverses_ ? 2 : 1);
  double total = cycle * reps;
  if (local <= 0) return 0;
  if (local >= total) return autoreverses_ ? 0 : (reps == std::floor(reps) ? 1 : std::fmod(total, cycle) / duration_);
  double inCycle = std::fmod(local, cycle) / duration_;
  return inCycle > 1 ? 2 - inCycle : inCycle;
}

Value Animation::valueAt(const std::string& keyPath, double now) const {
  return valueAtLocal(keyPath, (now - start_) * speed_ + timeOffset_);
}

Value Animation::valueAtLocal(const std::string&, double) const {
  return {};
}

std::shared_ptr<Animation> Animation::copy() const {
  auto a = make<Animation>();
  copySettingsTo(*a);
  return a;
}

void Animation::copySettingsTo(Animation& o) const {
  o.duration_ = duration_, o.beginTime_ = beginTime_, o.timeOffset_ = timeOffset_;
  o.repeatCount_ = repeatCount_, o.autoreverses_ = autoreverses_, o.speed_ = speed_;
  o.fillMode_ = fillMode_, o.removedOnCompletion_ = removedOnCompletion_, o.timing_ = timing_;
  o.delegate_ = delegate_, o.completion_ = completion_, o.stopHooks_ = stopHooks_;
}

void Animation::startOn(Layer& layer) {
  double now = Clock::current().now();
  layer_ = layer.weakSelf<Layer>();
  start_ = beginTime_ > 0 ? beginTime_ : now;
  running_ = true;
  captureModel(layer);
  if (delegate_) delegate_->animationDidStart(*this);
  double end = start_ + activeDuration();
  if (std::isfinite(end)) {
    timer_ = RunLoop::main().performAfter(std::max(0.0, end - now), guard(weakSelf<Animation>(), [this] {
                                            timer_ = 0;
                                            auto l = layer_.lock();
                                            if (l) {
                                              l->animationDidFinish(this);
                                            } else {
                                              stop(true);
                                            }
                                          }));
  }
}

void Animation::stop(bool finished) {
  if (!running_) return;
  auto keep = weak_from_this().lock();
  running_ = false;
  finished_ = finished;
  if (timer_) RunLoop::main().cancel(timer_), timer_ = 0;
  if (delegate_) delegate_->animationDidStop(*this, finished);
  auto completion = completion_;
  auto hooks = stopHooks_;
  if (completion) completion(finished);
  for (auto& h : hooks) h(finished);
}

// --- PropertyAnimation

void PropertyAnimation::copyPropertyTo(PropertyAnimation& o) const {
  copySettingsTo(o);
  o.keyPath_ = keyPath_, o.additive_ = additive_, o.cumulative_ = cumulative_;
}

// --- BasicAnimation

std::shared_ptr<BasicAnimation> BasicAnimation::animationWithKeyPath(std::string keyPath) {
  auto a = make<BasicAnimation>();
  a->setKeyPath(std::move(keyPath));
  return a;
}

void BasicAnimation::captureModel(const Layer& layer) {
  model_ = layer.valueForKeyPath(keyPath());
}

Value BasicAnimation::valueAtLocal(const std::string& path, double local) const {
  if (path != keyPath()) return {};
  Value from = !value::isNone(from_) ? from_ : (!value::isNone(to_) && !value::isNone(by_) ? Value{} : model_);
  Value to = to_;
  if (value::isNone(to)) to = !value::isNone(by_) ? addValues(value::isNone(from) ? model_ : from, by_) : model_;
  if (value::isNone(from) && !value::isNone(by_)) {
    // Only to and by: from = to - by.
    from = value::interpolate(to, addValues(to, by_), -1);
  }
  return value::interpolate(from, to, progressAtLocal(local));
}

std::shared_ptr<Animation> BasicAnimation::copy() const {
  auto a = make<BasicAnimation>();
  copyPropertyTo(*a);
  a->from_ = from_, a->to_ = to_, a->by_ = by_, a->model_ = model_;
  return a;
}

// --- KeyframeAnimation

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::animationWithKeyPath(std::string keyPath) {
  auto a = make<KeyframeAnimation>();
  a->setKeyPath(std::move(keyPath));
  return a;
}

Value KeyframeAnimation::valueAtLocal(const std::string& path, double local) const {
  if (path != keyPath() || values_.empty()) return {};
  double p = progressAtLocal(local);
  size_t n = values_.size();
  if (n == 1) return values_[0];
  std::vector<double> times = keyTimes_;
  if (times.size() != n) {
    times.clear();
    for (size_t i = 0; i < n; ++i) times.push_back(static_cast<double>(i) / static_cast<double>(n - 1));
  }
  if (p <= times.front()) return values_.front();
  for (size_t i = 1; i < n; ++i) {
    if (p <= times[i]) {
      if (calculationMode_ == "discrete") return values_[i - 1];
      double span = times[i] - times[i - 1];
      double t = span > 0 ? (p - times[i - 1]) / span : 1;
      return value::interpolate(values_[i - 1], values_[i], t);
    }
  }
  return values_.back();
}

std::shared_ptr<Animation> KeyframeAnimation::copy() const {
  auto a = make<KeyframeAnimation>();
  copyPropertyTo(*a);
  a->values_ = values_, a->keyTimes_ = keyTimes_, a->calculationMode_ = calculationMode_;
  return a;
}

// --- AnimationGroup

Value AnimationGroup::valueAtLocal(const std::string& path, double local) const {
  // The group's own time, repeats and reversals applied, drives its children.
  double t = progressAtLocal(local) * duration();
  Value out;
  for (const auto& a : animations_) {
    Value v = a->valueAtLocal(path, (t - a->beginTime()) * a->speed() + a->timeOffset());
    if (!value::isNone(v)) out = v;
  }
  return out;
}

std::vector<std::string> AnimationGroup::keyPaths() const {
  std::vector<std::string> out;
  for (const auto& a : animations_)
    for (auto& k : a->keyPaths()) out.push_back(k);
  return out;
}

void AnimationGroup::captureModel(const Layer& layer) {
  for (auto& a : animations_) a->captureModel(layer);
}

std::shared_ptr<Animation> AnimationGroup::copy() const {
  auto g = make<AnimationGroup>();
  copySettingsTo(*g);
  for (const auto& a : animations_) g->animations_.push_back(a->copy());
  return g;
}

// --- TransitionAnimation

std::shared_ptr<Animation> TransitionAnimation::copy() const {
  auto t = make<TransitionAnimation>();
  copySettingsTo(*t);
  t->type_ = type_, t->subtype_ = subtype_;
  return t;
}

}  // namespace kit
