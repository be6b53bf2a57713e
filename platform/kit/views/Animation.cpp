/*
 * Computes what an animation shows at a clock time and runs its life from start to stop. A value
 * request turns clock time into local time, local time into a progress through repeats and
 * reversals, and the timing function paces that progress before values are blended. startOn()
 * fixes the start time, captures the layer's model values and sets a timer for the end, if there
 * is one; stop() then reports once to the delegate, the completion and the hooks. Copies take the
 * settings but not the running state.
 */
#include "kit/views/Animation.h"

#include <algorithm>
#include <cmath>

#include "kit/core/Changes.h"
#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"

namespace kit {
namespace {

// Adds doubles, points and sizes part by part; for other types, or two different ones, the result
// is just b.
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

// The y of a cubic Bézier from (0, 0) to (1, 1) at an x: the curve's parameter found by Newton's
// method, bisection where that stalls.
double bezierAt(const std::array<double, 4>& p, double x) {
  // Polynomial coefficients of the curve, so that x(t) = ax t³ + bx t² + cx t. For "easeIn", x1 =
  // 0.42 and x2 = 1 give cx = 1.26, bx = 0.48, ax = -0.74, which sum to 1 at t = 1.
  double cx = 3 * p[0], bx = 3 * (p[2] - p[0]) - cx, ax = 1 - cx - bx;
  double cy = 3 * p[1], by = 3 * (p[3] - p[1]) - cy, ay = 1 - cy - by;
  auto xAt = [&](double t) { return ((ax * t + bx) * t + cx) * t; };
  auto yAt = [&](double t) { return ((ay * t + by) * t + cy) * t; };
  auto dxAt = [&](double t) { return (3 * ax * t + 2 * bx) * t + cx; };
  double t = x;
  for (int i = 0; i < 8; ++i) {
    double err = xAt(t) - x;
    if (std::fabs(err) < 1e-12) return yAt(t);
    double d = dxAt(t);
    // A nearly flat slope would throw the next step far off, so bisection takes over.
    if (std::fabs(d) < 1e-9) break;
    t -= err / d;
  }
  // Bisection relies on x rising with t, which holds while both control points' x lie within 0 to
  // 1.
  double lo = 0, hi = 1;
  t = x;
  for (int i = 0; i < 60; ++i) {
    double v = xAt(t);
    if (std::fabs(v - x) < 1e-12) break;
    (v < x ? lo : hi) = t;
    t = (lo + hi) / 2;
  }
  return yAt(t);
}

// A damped spring from 0 towards 1 at a time (seconds), with a stiffness such that it settles
// (within 0.1 %) at `duration`.
double springAt(const MediaTimingFunction::Spring& s, double time, double duration) {
  // The decay rate is chosen so that its exponential falls to exp(-ln 1000) = 0.001 at the
  // duration.
  const double settle = std::log(1000.0);
  // The floor of 0.01 keeps the division by zeta below from reaching zero.
  double zeta = std::max(0.01, s.dampingRatio), v0 = s.initialVelocity;
  // Underdamped: it swings around 1 and may pass it. In each of the three forms the constants make
  // the value 0 and the slope v0 at time 0.
  if (zeta < 1) {
    double w = settle / (zeta * duration), wd = w * std::sqrt(1 - zeta * zeta);
    return 1 + std::exp(-zeta * w * time) * (-std::cos(wd * time) + (v0 - zeta * w) / wd * std::sin(wd * time));
  }
  if (zeta == 1) {
    double w = settle / duration;
    return 1 + std::exp(-w * time) * (-1 + (v0 - w) * time);
  }
  // Overdamped: two decays without swinging. The slower one, zeta - root, sets w, since it is the
  // last to die away.
  double root = std::sqrt(zeta * zeta - 1);
  double w = settle / ((zeta - root) * duration);
  double r1 = -w * (zeta - root), r2 = -w * (zeta + root);
  double c1 = (v0 + r2) / (r1 - r2), c2 = -1 - c1;
  return 1 + c1 * std::exp(r1 * time) + c2 * std::exp(r2 * time);
}

}  // namespace

// --- MediaTimingFunction

std::array<double, 4> MediaTimingFunction::controlPoints() const {
  if (name == "easeIn") return {0.42, 0, 1, 1};
  if (name == "easeOut") return {0, 0, 0.58, 1};
  if (name == "easeInEaseOut") return {0.42, 0, 0.58, 1};
  if (name == "default") return {0.25, 0.1, 0.25, 1};
  return {0, 0, 1, 1};
}

double MediaTimingFunction::valueAt(double fraction, double duration) const {
  // Both ends are exact, so a spring lands on 1 even if its formula is still slightly off there.
  if (fraction <= 0) return 0;
  if (fraction >= 1) return 1;
  if (spring) return duration > 0 ? springAt(*spring, fraction * duration, duration) : 1;
  auto p = controlPoints();
  if (p == std::array<double, 4>{0, 0, 1, 1}) return fraction;
  return bezierAt(p, fraction);
}

// --- Animation

double Animation::activeDuration() const {
  // An infinite result makes startOn() set no end timer, so the animation runs until something
  // stops it.
  if (speed_ == 0) return std::numeric_limits<double>::infinity();
  double reps = repeatCount_ > 0 ? static_cast<double>(repeatCount_) : 1.0;
  if (std::isinf(reps)) return std::numeric_limits<double>::infinity();
  // For example, 0.25 s repeated twice with reversal at speed 2 lasts 0.25 * 2 * 2 / 2 = 0.5 s.
  return duration_ * reps * (autoreverses_ ? 2 : 1) / std::fabs(speed_);
}

double Animation::progressAtLocal(double local) const {
  // Without a duration there is nothing to divide by, so the change is complete at once.
  if (duration_ <= 0) return 1;
  double reps = repeatCount_ > 0 ? static_cast<double>(repeatCount_) : 1.0;
  double cycle = duration_ * (autoreverses_ ? 2 : 1);
  double total = cycle * reps;
  // The fraction of the way through the current leg, paced by the timing function.
  auto paced = [&](double f) { return timing_.valueAt(f, duration_); };
  if (local <= 0) return 0;
  // Past the end a reversing animation is back at 0 and whole repeats rest at 1. A partial repeat
  // stops midway: duration 2 with 1.5 repeats gives fmod(3, 2) / 2 = 0.5, then paced.
  if (local >= total)
    return autoreverses_ ? 0 : (reps == std::floor(reps) ? 1 : paced(std::fmod(total, cycle) / duration_));
  // The way back is folded onto the way out: with duration 2 and reversal, local time 3 gives 1.5,
  // which becomes 0.5.
  double inCycle = std::fmod(local, cycle) / duration_;
  return paced(inCycle > 1 ? 2 - inCycle : inCycle);
}

Value Animation::valueAt(const std::string& keyPath, double now) const {
  // Started at 10 with speed 2 and offset 0.5, clock time 11 is local time 2.5.
  return valueAtLocal(keyPath, (now - start_) * speed_ + timeOffset_);
}

// An empty value means the key path is not touched; AnimationGroup relies on this to skip such
// children.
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

Animation::~Animation() {
  // Balances the animationStarted() of startOn() when a running animation is destroyed; the
  // delegate and completion are not called.
  if (running_) changes::animationStopped();
}

void Animation::startOn(Layer& layer) {
  double now = Clock::current().now();
  layer_ = layer.weakSelf<Layer>();
  start_ = beginTime_ > 0 ? beginTime_ : now;
  // Counted only on the change to running, so starts and stops stay paired.
  if (!running_) changes::animationStarted();
  running_ = true;
  // Captured before the delegate hears of the start, so its callback cannot alter the values
  // picked up here.
  captureModel(layer);
  if (delegate_) delegate_->animationDidStart(*this);
  double end = start_ + activeDuration();
  if (std::isfinite(end)) {
    // A begin time in the past can put the end before now; the delay is then 0.
    timer_ = RunLoop::main().performAfter(std::max(0.0, end - now), guard(weakSelf<Animation>(), [this] {
                                            // The timer has fired, so clearing its id keeps stop()
                                            // from cancelling it.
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
  // Holds a reference while the callbacks run, since one of them may drop the last other owner.
  auto keep = weak_from_this().lock();
  // Cleared before any callback, so a nested stop() returns at once and nothing is reported twice.
  running_ = false;
  changes::animationStopped();
  finished_ = finished;
  if (timer_) RunLoop::main().cancel(timer_), timer_ = 0;
  if (delegate_) delegate_->animationDidStop(*this, finished);
  // Copies, so a callback may replace the completion or add hooks without disturbing the call or
  // the loop.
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
  // A given from-value wins. With to and by but no from, it stays empty here and is worked out
  // below; otherwise the captured model value stands in.
  Value from = !value::isNone(from_) ? from_ : (!value::isNone(to_) && !value::isNone(by_) ? Value{} : model_);
  Value to = to_;
  // A missing to-value is from plus by, or the model value when by is missing too.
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
  // Returning here also keeps n - 1 from being zero in the even spacing below.
  if (n == 1) return values_[0];
  std::vector<double> times = keyTimes_;
  // Key times whose count does not match the values are ignored; three values then get 0, 0.5 and
  // 1.
  if (times.size() != n) {
    times.clear();
    for (size_t i = 0; i < n; ++i) times.push_back(static_cast<double>(i) / static_cast<double>(n - 1));
  }
  if (p <= times.front()) return values_.front();
  for (size_t i = 1; i < n; ++i) {
    if (p <= times[i]) {
      if (calculationMode_ == "discrete") return values_[i - 1];
      // Here times[i - 1] < p <= times[i]. With times 0, 0.5, 1 and p = 0.75, t is 0.5 between the
      // last two values.
      double span = times[i] - times[i - 1];
      double t = span > 0 ? (p - times[i - 1]) / span : 1;
      return value::interpolate(values_[i - 1], values_[i], t);
    }
  }
  // Progress beyond the last key time, as a spring can give, holds the last value.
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
    // A child's begin time counts from the group's start: at t = 0.5, a child beginning at 0.25
    // with speed 2 is at 0.5. When several children touch the path, the last one wins.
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
  // Passes the layer on so that children lacking a from- or to-value capture their own model
  // values.
  for (auto& a : animations_) a->captureModel(layer);
}

std::shared_ptr<Animation> AnimationGroup::copy() const {
  auto g = make<AnimationGroup>();
  copySettingsTo(*g);
  // Children are copied too, so capturing model values in the copy leaves the original's children
  // unchanged.
  for (const auto& a : animations_) g->animations_.push_back(a->copy());
  return g;
}

// --- TransitionAnimation

std::shared_ptr<Animation> TransitionAnimation::copy() const {
  auto t = make<TransitionAnimation>();
  // A transition does not override valueAtLocal(), so it gives no key path a value; its type and
  // subtype are carried as data.
  copySettingsTo(*t);
  t->type_ = type_, t->subtype_ = subtype_;
  return t;
}

}  // namespace kit
