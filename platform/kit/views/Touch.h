#pragma once

#include <memory>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/core/Make.h"

namespace kit {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// One finger on the screen, from touch-down to lift-off. Locations are kept in window space.
class Touch : public Object {
 public:
  TouchPhase phase() const { return phase_; }
  int tapCount() const { return tapCount_; }
  double timestamp() const { return timestamp_; }
  // The view hit at touch-down and its window.
  std::shared_ptr<View> view() const { return view_.lock(); }
  std::shared_ptr<Window> window() const { return window_.lock(); }
  // The location in a view's bounds space (the window's space for null).
  Point locationInView(const View* view) const;
  Point previousLocationInView(const View* view) const;
  // The recognisers that receive this touch.
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  // Set by the dispatcher.
  void setPhase(TouchPhase p) { phase_ = p; }
  void setTapCount(int n) { tapCount_ = n; }
  void setTimestamp(double t) { timestamp_ = t; }
  void setView(const std::shared_ptr<View>& v) { view_ = v; }
  void setWindow(const std::shared_ptr<Window>& w) { window_ = w; }
  void moveTo(Point windowPoint) { previous_ = location_, location_ = windowPoint; }
  void setLocation(Point windowPoint) { previous_ = location_ = windowPoint; }
  Point windowLocation() const { return location_; }
  std::vector<std::shared_ptr<GestureRecognizer>>& mutableRecognizers() { return recognizers_; }
  // Whether the hit view still gets touch calls (false once a recogniser cancelled them).
  bool deliversToView() const { return deliversToView_; }
  void setDeliversToView(bool d) { deliversToView_ = d; }

 private:
  TouchPhase phase_ = TouchPhase::Began;
  int tapCount_ = 1;
  double timestamp_ = 0;
  std::weak_ptr<View> view_;
  std::weak_ptr<Window> window_;
  Point location_, previous_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  bool deliversToView_ = true;
};

using TouchList = std::vector<std::shared_ptr<Touch>>;

// A touch event: the touches down at the moment, with its time.
class Event {
 public:
  enum class Type { Touches = 0, Motion = 1, RemoteControl = 2 };
  Type type() const { return type_; }
  double timestamp() const { return timestamp_; }
  const TouchList& allTouches() const { return touches_; }
  // The touches of the event that are on the view.
  TouchList touchesForView(const View* view) const;

  Event(Type type, double timestamp, TouchList touches)
      : type_(type), timestamp_(timestamp), touches_(std::move(touches)) {}

 private:
  Type type_;
  double timestamp_;
  TouchList touches_;
};

}  // namespace kit
