#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/core/Make.h"
#include "kit/views/Touch.h"

namespace kit {

class GestureRecognizer;
class View;

enum class GestureRecognizerState {
  Possible = 0,
  Began = 1,
  Changed = 2,
  Ended = 3,  // also "recognized" for a discrete gesture
  Cancelled = 4,
  Failed = 5,
};

// The delegate's questions; the defaults answer as the platform does without a delegate.
class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  virtual bool shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&, GestureRecognizer&) {
    return false;
  }
  virtual bool shouldReceiveTouch(GestureRecognizer&, Touch&) { return true; }
};

// Turns the touches on its view (and the view's subviews) into a gesture, calling its actions
// at every state change. Discrete gestures go from possible to ended (recognized) at once;
// continuous ones go through began, changed and ended.
class GestureRecognizer : public Object {
 public:
  using Action = std::function<void(GestureRecognizer&)>;

  // Second phase: the first target and action (the target only names it for removeTarget).
  virtual void initWithTarget(const void* target, Action action);
  void addTarget(const void* target, Action action);
  // Removes the target's actions (all actions for a null target).
  void removeTarget(const void* target);

  GestureRecognizerState state() const { return state_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  // Disabling a recogniser in the middle of its gesture cancels it.
  void setEnabled(bool enabled);
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { delegate_ = std::move(d); }
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool c) { cancelsTouchesInView_ = c; }
  bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
  void setDelaysTouchesBegan(bool d) { delaysTouchesBegan_ = d; }
  bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
  void setDelaysTouchesEnded(bool d) { delaysTouchesEnded_ = d; }
  // This recogniser recognizes only after `other` has failed.
  void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

  // The centroid of the gesture's touches in a view's space (the window's for null).
  virtual Point locationInView(const View* view) const;
  Point locationOfTouch(size_t index, const View* view) const;
  size_t numberOfTouches() const { return touches_.size(); }

  // Touch handling, called by the dispatcher; subclasses move the state.
  virtual void touchesBegan(const TouchList& touches, const Event& event);
  virtual void touchesMoved(const TouchList& touches, const Event& event);
  virtual void touchesEnded(const TouchList& touches, const Event& event);
  virtual void touchesCancelled(const TouchList& touches, const Event& event);
  // Back to possible, forgetting the gesture (after it ended, failed or was cancelled).
  virtual void reset();

  // Moves the state, asking the delegate before beginning and calling the actions.
  void setState(GestureRecognizerState s);
  // Attached by View::addGestureRecognizer.
  void attachToView(const std::shared_ptr<View>& v) { view_ = v; }
  void detachFromView() { view_.reset(); }
  // Whether this recogniser may begin alongside `other` (either delegate allows it).
  bool canRecognizeWith(GestureRecognizer& other);
  // Called by the dispatcher when every touch of the gesture has lifted.
  void allTouchesEnded();
  // A required recogniser has failed or ended; a waiting recognition goes on.
  void requirementChanged();
  const TouchList& trackedTouches() const { return touches_; }
  // Every touch of the current gesture, also those that have lifted.
  const TouchList& gestureTouches() const { return gestureTouches_; }
  // True while the gesture is recognised (began or changed).
  bool isActive() const { return state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed; }

 protected:
  void track(const TouchList& touches);
  void untrack(const TouchList& touches);
  // True when every recogniser this one requires to fail has failed.
  bool requirementsMet() const;
  virtual bool isDiscrete() const { return false; }
  void rememberLocation();

 private:
  void fire();
  struct Target {
    const void* target;
    Action action;
  };
  std::vector<Target> targets_;
  GestureRecognizerState state_ = GestureRecognizerState::Possible;
  std::weak_ptr<View> view_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  bool delaysTouchesBegan_ = false;
  bool delaysTouchesEnded_ = true;
  std::vector<std::weak_ptr<GestureRecognizer>> required_;
  std::vector<std::weak_ptr<GestureRecognizer>> dependents_;
  TouchList touches_;
  TouchList gestureTouches_;
  bool waitingForRequirement_ = false;
  Point lastWindowLocation_;
  Point lastLocation_(const View* view) const;
};

}  // namespace kit
