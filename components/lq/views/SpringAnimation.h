#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Make.h"
#include "kit/core/Value.h"

namespace lq {

// A spring that carries one animatable property of a view to a target value. Its feel is given
// as bounciness (0 no overshoot … 20 very bouncy) and speed (0 slow … 20 fast); from them it
// derives a damped harmonic oscillator and the time it needs to come to rest.
//
// As with the platform's own animations, the property's model value takes the target value as
// soon as the spring is added (what a test reads at once); the layer's presentation follows the
// spring on the clock, and the completion runs when the spring has come to rest (finished) or
// when it is removed or replaced under its key earlier (not finished).
class SpringAnimation : public kit::Object {
 public:
  using Completion = std::function<void(bool finished)>;

  static constexpr double kDefaultBounciness = 4;
  static constexpr double kDefaultSpeed = 12;
  // Displacement (as a share of the distance) below which the spring counts as at rest.
  static constexpr double kRestThreshold = 0.001;
  // The longest a spring may run, whatever its settings.
  static constexpr double kMaximumDuration = 10;

  // Property names: "center" (or "position"), "alpha" (or "opacity"), "bounds",
  // "backgroundColor", "transform" and the other key paths of the view's layer.
  static std::shared_ptr<SpringAnimation> animationWithPropertyNamed(const std::string& name);

  const std::string& property() const { return property_; }
  // The layer key path the property animates.
  std::string layerKeyPath() const;

  // Where the spring starts; none: the value shown when it is added.
  const kit::Value& fromValue() const { return from_; }
  void setFromValue(kit::Value v) { from_ = std::move(v); }
  const kit::Value& toValue() const { return to_; }
  void setToValue(kit::Value v) { to_ = std::move(v); }

  // Both clamped to 0 … 20.
  double springBounciness() const { return bounciness_; }
  void setSpringBounciness(double b);
  double springSpeed() const { return speed_; }
  void setSpringSpeed(double s);

  const Completion& completionBlock() const { return completion_; }
  void setCompletionBlock(Completion c) { completion_ = std::move(c); }

  // The oscillator: damping ratio (1 critically damped … 0.1) and natural angular frequency.
  double dampingRatio() const;
  double angularFrequency() const;
  // The share of the way travelled after t seconds: 0 at the start, 1 at rest (more than 1
  // while it overshoots).
  double progressAt(double t) const;
  // Seconds from the start until the spring stays within kRestThreshold of its target.
  double settlingDuration() const;

  bool isRunning() const { return running_; }

 private:
  friend void addAnimation(kit::View&, const std::shared_ptr<SpringAnimation>&, const std::string&);
  std::string property_;
  kit::Value from_, to_;
  double bounciness_ = kDefaultBounciness;
  double speed_ = kDefaultSpeed;
  Completion completion_;
  bool running_ = false;
};

// Starts the spring on the view under the key; a spring already under that key is replaced
// (and completes not finished). The target value must suit the property.
void addAnimation(kit::View& view, const std::shared_ptr<SpringAnimation>& animation, const std::string& key);
// The running spring under the key, or null.
std::shared_ptr<SpringAnimation> animationForKey(const kit::View& view, const std::string& key);
// The keys of the view's running springs, in the order they were added.
std::vector<std::string> animationKeys(const kit::View& view);
// Stops the spring under the key (it completes not finished); the property keeps its target.
void removeAnimationForKey(kit::View& view, const std::string& key);
// Stops every spring of the view; the view's other animations run on.
void removeAllAnimations(kit::View& view);

}  // namespace lq
