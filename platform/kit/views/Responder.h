#pragma once

#include <memory>
#include <vector>

#include "kit/core/Make.h"

namespace kit {

class Touch;
class Event;
using TouchList = std::vector<std::shared_ptr<Touch>>;

// The kind of a motion event.
enum class EventSubtype : int { None = 0, MotionShake = 1 };

// A link of the responder chain (views, view controllers, the application).
class Responder : public Object {
 public:
  // The next responder up the chain: a view's view controller or superview, and so on.
  virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // Makes this the first responder; the previous one is asked to resign first. False when
  // this cannot become first responder or the previous one refused to resign.
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  virtual bool isFirstResponder() const;
  // Stops being first responder without asking (a forced end of editing).
  virtual void forceResignFirstResponder();
  static std::shared_ptr<Responder> currentFirstResponder();

  // Touches that no gesture recogniser took; by default passed up the chain.
  virtual void touchesBegan(const TouchList& touches, const Event* event);
  virtual void touchesMoved(const TouchList& touches, const Event* event);
  virtual void touchesEnded(const TouchList& touches, const Event* event);
  virtual void touchesCancelled(const TouchList& touches, const Event* event);
  // Motion (a shake), by default passed up the chain.
  virtual void motionBegan(EventSubtype motion, const Event* event);
  virtual void motionEnded(EventSubtype motion, const Event* event);
  virtual void motionCancelled(EventSubtype motion, const Event* event);

 protected:
  // For subclasses that take part in the first-responder bookkeeping (a text field).
  static void setFirstResponderSlot(const std::shared_ptr<Responder>& r);
};

}  // namespace kit
