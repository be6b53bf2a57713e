#pragma once

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Value.h"

namespace kit {

class Animation;
class Layer;

// How an animation paces its values: a named curve, the platform's cubic Bézier from (0, 0) to
// (1, 1) ("linear", "easeIn", "easeOut", "easeInEaseOut", "default"; an unknown name is linear),
// or a damped spring. An animation without one is linear.
struct MediaTimingFunction {
  struct Spring {
    double dampingRatio = 1;
    double initialVelocity = 0;  // the distance (1) per second
    bool operator==(const Spring&) const = default;
  };
  std::string name = "linear";
  std::optional<Spring> spring;
  bool operator==(const MediaTimingFunction&) const = default;
  static MediaTimingFunction named(std::string n) { return {std::move(n), std::nullopt}; }
  // A spring settling by the end of the animation's duration.
  static MediaTimingFunction springWith(double dampingRatio, double initialVelocity) {
    return {"spring", Spring{dampingRatio, initialVelocity}};
  }
  // The named curve's control points (x1, y1, x2, y2).
  std::array<double, 4> controlPoints() const;
  // The paced fraction of the change at a fraction of the duration (both 0 to 1 for a curve; a
  // spring may pass 1 on its way). `duration` in seconds sets the spring's time scale.
  double valueAt(double fraction, double duration) const;
};

enum class FillMode { Removed = 0, Forwards = 1, Backwards = 2, Both = 3 };

class AnimationDelegate {
 public:
  virtual ~AnimationDelegate() = default;
  virtual void animationDidStart(Animation&) {}
  virtual void animationDidStop(Animation&, bool finished) { (void)finished; }
};

// A layer animation. Added to a layer under a key, it runs on the clock: it starts when added
// (or at its begin time) and stops, finished, when the clock passes its active duration; removed
// or replaced earlier, it stops not finished. It never changes the layer's model values; the
// presentation (what the renderer draws) follows it.
class Animation : public Object {
 public:
  ~Animation() override;
  double duration() const { return duration_; }
  void setDuration(double d) { duration_ = d; }
  // On the clock; 0 means "when added".
  double beginTime() const { return beginTime_; }
  void setBeginTime(double t) { beginTime_ = t; }
  double timeOffset() const { return timeOffset_; }
  void setTimeOffset(double t) { timeOffset_ = t; }
  float repeatCount() const { return repeatCount_; }
  void setRepeatCount(float n) { repeatCount_ = n; }
  bool autoreverses() const { return autoreverses_; }
  void setAutoreverses(bool a) { autoreverses_ = a; }
  double speed() const { return speed_; }
  void setSpeed(double s) { speed_ = s; }
  FillMode fillMode() const { return fillMode_; }
  void setFillMode(FillMode m) { fillMode_ = m; }
  bool isRemovedOnCompletion() const { return removedOnCompletion_; }
  void setRemovedOnCompletion(bool r) { removedOnCompletion_ = r; }
  const MediaTimingFunction& timingFunction() const { return timing_; }
  void setTimingFunction(MediaTimingFunction f) { timing_ = std::move(f); }
  std::shared_ptr<AnimationDelegate> delegate() const { return delegate_; }
  // The delegate is held strongly, as the platform does.
  void setDelegate(std::shared_ptr<AnimationDelegate> d) { delegate_ = std::move(d); }
  // Called once when the animation stops (after the delegate).
  void setCompletion(std::function<void(bool finished)> c) { completion_ = std::move(c); }

  // The running time from start to stop (infinite for an endless repeat).
  double activeDuration() const;
  // Progress at a clock time, reversals and repeats applied, paced by the timing function (0 to
  // 1; a spring may pass 1).
  double progressAt(double now) const;
  bool isRunning() const { return running_; }
  bool hasFinished() const { return finished_; }
  // The start on the clock, once added.
  double startTime() const { return start_; }

  // The value this animation gives the key path at a clock time (none when it does not touch it).
  Value valueAt(const std::string& keyPath, double now) const;
  // The same at a time local to the animation (0 at its start, before speed and offset).
  virtual Value valueAtLocal(const std::string& keyPath, double local) const;
  double progressAtLocal(double local) const;
  // The key paths it touches.
  virtual std::vector<std::string> keyPaths() const { return {}; }
  // A copy with the same settings (the platform copies an animation when it is added).
  virtual std::shared_ptr<Animation> copy() const;

  // Called by Layer.
  void startOn(Layer& layer);
  void stop(bool finished);
  // Internal observers of the stop (view animation blocks, transactions); copied with the animation.
  void addStopHook(std::function<void(bool finished)> hook) { stopHooks_.push_back(std::move(hook)); }

 protected:
  void copySettingsTo(Animation& other) const;

 public:
  // Reads what a missing from- or to-value stands for, from the layer's model, when added.
  virtual void captureModel(const Layer& layer) { (void)layer; }

 private:
  double duration_ = 0.25;
  double beginTime_ = 0;
  double timeOffset_ = 0;
  float repeatCount_ = 0;
  bool autoreverses_ = false;
  double speed_ = 1;
  FillMode fillMode_ = FillMode::Removed;
  bool removedOnCompletion_ = true;
  MediaTimingFunction timing_;
  std::shared_ptr<AnimationDelegate> delegate_;
  std::function<void(bool)> completion_;
  std::vector<std::function<void(bool)>> stopHooks_;
  std::weak_ptr<Layer> layer_;
  RunLoop::TaskId timer_ = 0;
  double start_ = 0;
  bool running_ = false;
  bool finished_ = false;
};

// An animation of one key path.
class PropertyAnimation : public Animation {
 public:
  const std::string& keyPath() const { return keyPath_; }
  void setKeyPath(std::string k) { keyPath_ = std::move(k); }
  bool isAdditive() const { return additive_; }
  void setAdditive(bool a) { additive_ = a; }
  bool isCumulative() const { return cumulative_; }
  void setCumulative(bool c) { cumulative_ = c; }
  std::vector<std::string> keyPaths() const override { return {keyPath_}; }

 protected:
  void copyPropertyTo(PropertyAnimation& other) const;

 private:
  std::string keyPath_;
  bool additive_ = false;
  bool cumulative_ = false;
};

// From a value to a value (a missing from-value is the layer's model value when added).
class BasicAnimation : public PropertyAnimation {
 public:
  static std::shared_ptr<BasicAnimation> animationWithKeyPath(std::string keyPath);
  const Value& fromValue() const { return from_; }
  void setFromValue(Value v) { from_ = std::move(v); }
  const Value& toValue() const { return to_; }
  void setToValue(Value v) { to_ = std::move(v); }
  const Value& byValue() const { return by_; }
  void setByValue(Value v) { by_ = std::move(v); }
  Value valueAtLocal(const std::string& keyPath, double local) const override;
  std::shared_ptr<Animation> copy() const override;

 public:
  void captureModel(const Layer& layer) override;

 private:
  Value from_, to_, by_;
  Value model_;
};

// Through a list of values at key times (evenly spaced when none are given).
class KeyframeAnimation : public PropertyAnimation {
 public:
  static std::shared_ptr<KeyframeAnimation> animationWithKeyPath(std::string keyPath);
  const std::vector<Value>& values() const { return values_; }
  void setValues(std::vector<Value> v) { values_ = std::move(v); }
  const std::vector<double>& keyTimes() const { return keyTimes_; }
  void setKeyTimes(std::vector<double> t) { keyTimes_ = std::move(t); }
  const std::string& calculationMode() const { return calculationMode_; }
  void setCalculationMode(std::string m) { calculationMode_ = std::move(m); }
  Value valueAtLocal(const std::string& keyPath, double local) const override;
  std::shared_ptr<Animation> copy() const override;

 private:
  std::vector<Value> values_;
  std::vector<double> keyTimes_;
  std::string calculationMode_ = "linear";
};

// Several animations on one clock; each runs within the group's duration.
class AnimationGroup : public Animation {
 public:
  const std::vector<std::shared_ptr<Animation>>& animations() const { return animations_; }
  void setAnimations(std::vector<std::shared_ptr<Animation>> a) { animations_ = std::move(a); }
  Value valueAtLocal(const std::string& keyPath, double local) const override;
  std::vector<std::string> keyPaths() const override;
  std::shared_ptr<Animation> copy() const override;

 protected:
  void captureModel(const Layer& layer) override;

 private:
  std::vector<std::shared_ptr<Animation>> animations_;
};

// A transition (fade, push, move-in, reveal …) stored for the renderer.
class TransitionAnimation : public Animation {
 public:
  const std::string& type() const { return type_; }
  void setType(std::string t) { type_ = std::move(t); }
  const std::string& subtype() const { return subtype_; }
  void setSubtype(std::string s) { subtype_ = std::move(s); }
  std::shared_ptr<Animation> copy() const override;

 private:
  std::string type_ = "fade";
  std::string subtype_;
};

}  // namespace kit
