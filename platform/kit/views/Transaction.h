#pragma once

#include <functional>

namespace kit {

class Animation;

// Groups layer animations: the completion block runs once every animation added while the
// transaction was open has stopped (at once on the next turn of the loop when there were none).
// Transactions nest; an animation counts for every open one.
class Transaction {
 public:
  static void begin();
  static void commit();
  static void setCompletionBlock(std::function<void()> completion);
  static double animationDuration();
  static void setAnimationDuration(double d);
  static bool disableActions();
  static void setDisableActions(bool disable);
  // Nothing is pending in this stand-in; kept for callers that flush.
  static void flush() {}

  // Called by Layer::addAnimation.
  static void animationAdded(Animation& animation);
};

}  // namespace kit
