/*
 * Runs a damped spring on a view's layer by sampling it into a linear keyframe animation.
 * addAnimation settles the start value, writes the target to the model, then asks the spring for
 * its duration and for its progress at each frame. The layer animation's delegate carries the
 * spring object, which is how animationForKey finds it again. A key prefix separates these
 * animations from others on the same layer, and the completion clears the running flag before
 * calling the spring's block.
 */
#include "lq/views/SpringAnimation.h"

#include <algorithm>
#include <cmath>

#include "kit/core/Expects.h"
#include "kit/views/Animation.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"

namespace lq {
namespace {

// Springs live on the view's layer as keyframe animations under this prefix, so that they run
// on the platform's clock and show in the layer's presentation.
const std::string kKeyPrefix = "lq.spring.";
// Durations are rounded up to whole multiples of this step, and keyframes are sampled at the same
// spacing.
constexpr double kFrame = 1.0 / 60;

// The spring each running layer animation stands for.
class SpringDelegate : public kit::AnimationDelegate {
 public:
  explicit SpringDelegate(std::shared_ptr<SpringAnimation> spring) : spring(std::move(spring)) {}
  std::shared_ptr<SpringAnimation> spring;
};

// Yields null for an animation whose delegate is of another type or absent.
std::shared_ptr<SpringAnimation> springOf(const kit::Animation& a) {
  auto d = std::dynamic_pointer_cast<SpringDelegate>(a.delegate());
  return d ? d->spring : nullptr;
}

}  // namespace

std::shared_ptr<SpringAnimation> SpringAnimation::animationWithPropertyNamed(const std::string& name) {
  LQ_EXPECTS(!name.empty());
  auto a = kit::make<SpringAnimation>();
  a->property_ = name;
  return a;
}

std::string SpringAnimation::layerKeyPath() const {
  if (property_ == "center") return "position";
  if (property_ == "alpha") return "opacity";
  return property_;
}

void SpringAnimation::setSpringBounciness(double b) {
  bounciness_ = std::clamp(b, 0.0, 20.0);
}

void SpringAnimation::setSpringSpeed(double s) {
  speed_ = std::clamp(s, 0.0, 20.0);
}

// Bounciness 0 gives exactly 1, the critically damped case; the default 4 gives 0.82 and the upper
// limit 20 gives 0.1, so the ratio stays above zero and the divisions by it hold.
double SpringAnimation::dampingRatio() const {
  return 1.0 - 0.045 * bounciness_;
}

double SpringAnimation::angularFrequency() const {
  return 4.0 + 1.3 * speed_;
}

// Solves the oscillator for a start at rest with displacement 1. The critically damped case needs
// its own formula, because wd would be 0 there and the other one divides by it.
double SpringAnimation::progressAt(double t) const {
  if (t <= 0) return 0;
  const double z = dampingRatio(), w = angularFrequency();
  double x;  // the remaining displacement, 1 at the start
  if (z >= 1) {
    x = std::exp(-w * t) * (1 + w * t);
  } else {
    const double wd = w * std::sqrt(1 - z * z);
    x = std::exp(-z * w * t) * (std::cos(wd * t) + (z * w / wd) * std::sin(wd * t));
  }
  return 1 - x;
}

double SpringAnimation::settlingDuration() const {
  const double z = dampingRatio(), w = angularFrequency();
  double t;
  if (z >= 1) {
    // Critically damped: the displacement falls monotonically.
    t = 0;
    while (t < kMaximumDuration && 1 - progressAt(t) >= kRestThreshold) t += kFrame;
  } else {
    // Underdamped: the envelope of the oscillation bounds it.
    const double amplitude = 1 / std::sqrt(1 - z * z);
    // Solves amplitude * exp(-z * w * t) = kRestThreshold for t. With the defaults, z = 0.82 and w
    // = 19.6 give about 0.465 s, which rounds up to 28 frames, or 0.467 s. Bounciness 20 at speed
    // 0 would need about 17 s and is cut to kMaximumDuration.
    t = std::log(amplitude / kRestThreshold) / (z * w);
  }
  return std::clamp(std::ceil(t / kFrame) * kFrame, kFrame, kMaximumDuration);
}

void addAnimation(kit::View& view, const std::shared_ptr<SpringAnimation>& spring, const std::string& key) {
  LQ_EXPECTS(spring);
  LQ_EXPECTS(!key.empty());
  auto& layer = *view.layer();
  const std::string keyPath = spring->layerKeyPath();

  kit::Value from = spring->fromValue();
  // Read before the target is written to the model, since that write could change what is shown.
  // Taking the presentation value lets a spring that replaces a moving one continue from the
  // visible position.
  if (kit::value::isNone(from)) from = layer.presentationValueForKeyPath(keyPath);
  LQ_EXPECTS(!kit::value::isNone(from));
  const kit::Value to = spring->toValue();
  bool applied = false;
  kit::View::performWithoutAnimation([&] { applied = layer.setValueForKeyPath(to, keyPath); });
  LQ_EXPECTS(applied);

  const double duration = spring->settlingDuration();
  const int frames = std::max(1, static_cast<int>(std::lround(duration / kFrame)));
  std::vector<kit::Value> values;
  std::vector<double> times;
  values.reserve(frames + 1);
  for (int i = 0; i <= frames; ++i) {
    const double t = duration * i / frames;
    // The last sample is the target itself: progressAt only comes close to 1 by then, and less so
    // when the duration was capped.
    values.push_back(i == frames ? to : kit::value::interpolate(from, to, spring->progressAt(t)));
    times.push_back(static_cast<double>(i) / frames);
  }
  auto keyframes = kit::KeyframeAnimation::animationWithKeyPath(keyPath);
  keyframes->setValues(std::move(values));
  keyframes->setKeyTimes(std::move(times));
  keyframes->setDuration(duration);
  // The spring's curve is already in the samples, so any easing between them would distort it.
  keyframes->setTimingFunction(kit::MediaTimingFunction::named("linear"));
  keyframes->setDelegate(std::make_shared<SpringDelegate>(spring));
  std::weak_ptr<SpringAnimation> weak = spring;
  keyframes->setCompletion([weak](bool finished) {
    auto s = weak.lock();
    if (!s) return;
    s->running_ = false;
    // The block is copied before the call, so it may set a new completion block on the spring
    // while it runs.
    if (auto done = s->completionBlock()) done(finished);
  });
  spring->running_ = true;
  layer.addAnimation(keyframes, kKeyPrefix + key);
}

std::shared_ptr<SpringAnimation> animationForKey(const kit::View& view, const std::string& key) {
  auto a = view.layer()->animationForKey(kKeyPrefix + key);
  return a ? springOf(*a) : nullptr;
}

std::vector<std::string> animationKeys(const kit::View& view) {
  std::vector<std::string> keys;
  for (const auto& k : view.layer()->animationKeys())
    if (k.rfind(kKeyPrefix, 0) == 0) keys.push_back(k.substr(kKeyPrefix.size()));
  return keys;
}

void removeAnimationForKey(kit::View& view, const std::string& key) {
  view.layer()->removeAnimationForKey(kKeyPrefix + key);
}

void removeAllAnimations(kit::View& view) {
  // animationKeys returns its own list, so removing entries does not disturb this loop.
  for (const auto& key : animationKeys(view)) removeAnimationForKey(view, key);
}

}  // namespace lq
