/*
 * Tracks the first responder in one shared slot and passes touch and motion events up the
 * responder chain. Taking the slot goes through the holder's own resign method, so a refusal there
 * leaves everything as it was. The event methods do nothing but forward to nextResponder(), so an
 * event that reaches the end of the chain is dropped, and an override that does not call the base
 * stops it there.
 */
#include "kit/views/Responder.h"

#include "kit/core/Singleton.h"

namespace kit {
namespace {
struct FirstResponderSlot {
  // Weak, so being first responder does not keep an object alive; once it is destroyed, lock()
  // gives null and there is no first responder.
  std::weak_ptr<Responder> current;
};
std::shared_ptr<FirstResponderSlot> slot() {
  return Singleton<FirstResponderSlot>::get();
}
}  // namespace

std::shared_ptr<Responder> Responder::currentFirstResponder() {
  return slot()->current.lock();
}

void Responder::setFirstResponderSlot(const std::shared_ptr<Responder>& r) {
  slot()->current = r;
}

bool Responder::isFirstResponder() const {
  auto cur = currentFirstResponder();
  return cur && cur.get() == this;
}

bool Responder::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (auto cur = currentFirstResponder()) {
    // The holder clears the slot itself while resigning, before the new responder is written
    // below.
    if (!cur->resignFirstResponder()) return false;
  }
  setFirstResponderSlot(self<Responder>());
  return true;
}

bool Responder::resignFirstResponder() {
  // False means a refusal; a responder that does not hold the slot still returns true, and the
  // slot is left to its holder.
  if (!canResignFirstResponder()) return false;
  if (isFirstResponder()) setFirstResponderSlot(nullptr);
  return true;
}

void Responder::forceResignFirstResponder() {
  // Skips canResignFirstResponder(), so a refusal cannot block it, but it still leaves another
  // responder's slot alone.
  if (isFirstResponder()) setFirstResponderSlot(nullptr);
}

void Responder::touchesBegan(const TouchList& touches, const Event* event) {
  if (auto next = nextResponder()) next->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchList& touches, const Event* event) {
  if (auto next = nextResponder()) next->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchList& touches, const Event* event) {
  if (auto next = nextResponder()) next->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const TouchList& touches, const Event* event) {
  if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}
void Responder::motionBegan(EventSubtype motion, const Event* event) {
  if (auto next = nextResponder()) next->motionBegan(motion, event);
}
void Responder::motionEnded(EventSubtype motion, const Event* event) {
  if (auto next = nextResponder()) next->motionEnded(motion, event);
}
void Responder::motionCancelled(EventSubtype motion, const Event* event) {
  if (auto next = nextResponder()) next->motionCancelled(motion, event);
}

}  // namespace kit
