#pragma once

#include <functional>
#include <vector>

#include "kit/views/View.h"

namespace kit {

// Control events, numbered as the platform's bits.
enum ControlEvents : unsigned {
  ControlEventTouchDown = 1 << 0,
  ControlEventTouchDownRepeat = 1 << 1,
  ControlEventTouchDragInside = 1 << 2,
  ControlEventTouchDragOutside = 1 << 3,
  ControlEventTouchDragEnter = 1 << 4,
  ControlEventTouchDragExit = 1 << 5,
  ControlEventTouchUpInside = 1 << 6,
  ControlEventTouchUpOutside = 1 << 7,
  ControlEventTouchCancel = 1 << 8,
  ControlEventValueChanged = 1 << 12,
  ControlEventPrimaryActionTriggered = 1 << 13,
  ControlEventEditingDidBegin = 1 << 16,
  ControlEventEditingChanged = 1 << 17,
  ControlEventEditingDidEnd = 1 << 18,
  ControlEventEditingDidEndOnExit = 1 << 19,
  ControlEventAllTouchEvents = 0x00000FFF,
  ControlEventAllEditingEvents = 0x000F0000,
  ControlEventAllEvents = 0xFFFFFFFF,
};

// Control states, a bit mask as on the platform (normal is 0).
enum ControlState : unsigned {
  ControlStateNormal = 0,
  ControlStateHighlighted = 1 << 0,
  ControlStateDisabled = 1 << 1,
  ControlStateSelected = 1 << 2,
};

enum class ControlContentHorizontalAlignment { Center = 0, Left = 1, Right = 2, Fill = 3 };
enum class ControlContentVerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

// A view that turns touches into events sent to its targets (target-action), in the order the
// targets were added. A disabled control takes no touches (they go to the view behind it).
class Control : public View {
 public:
  using Action = std::function<void(Control& sender)>;

  // `target` only names the registration for removeTarget (it may be null).
  void addTarget(const void* target, Action action, unsigned events);
  void addTarget(const void* target, std::function<void()> action, unsigned events);
  // Removes the target's actions for the events (every target's for a null target).
  void removeTarget(const void* target, unsigned events = ControlEventAllEvents);
  // The events some target listens to.
  unsigned allControlEvents() const;
  size_t targetCountForEvents(unsigned events) const;
  // Calls, in order, every action registered for any of the events.
  virtual void sendActionsForControlEvents(unsigned events);

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool e);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool s);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool h);
  unsigned state() const;
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  ControlContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
  void setContentHorizontalAlignment(ControlContentHorizontalAlignment a) { hAlign_ = a, setNeedsLayout(); }
  ControlContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
  void setContentVerticalAlignment(ControlContentVerticalAlignment a) { vAlign_ = a, setNeedsLayout(); }

  // Tracking hooks (the platform's begin/continue/end tracking); return false to stop tracking.
  virtual bool beginTrackingWithTouch(Touch& touch, const Event* event);
  virtual bool continueTrackingWithTouch(Touch& touch, const Event* event);
  virtual void endTrackingWithTouch(Touch* touch, const Event* event);
  virtual void cancelTrackingWithEvent(const Event* event);

  std::shared_ptr<View> hitTest(Point p, const Event* event) override;
  bool allowsGestureRecognizerOfAncestor(const GestureRecognizer& recognizer) const override;
  void touchesBegan(const TouchList& touches, const Event* event) override;
  void touchesMoved(const TouchList& touches, const Event* event) override;
  void touchesEnded(const TouchList& touches, const Event* event) override;
  void touchesCancelled(const TouchList& touches, const Event* event) override;

 protected:
  // Called when enabled, selected or highlighted changes (buttons restyle here).
  virtual void stateDidChange() {}

 private:
  struct Registration {
    const void* target;
    Action action;
    unsigned events;
  };
  std::vector<Registration> targets_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
  ControlContentHorizontalAlignment hAlign_ = ControlContentHorizontalAlignment::Center;
  ControlContentVerticalAlignment vAlign_ = ControlContentVerticalAlignment::Center;
};

}  // namespace kit
