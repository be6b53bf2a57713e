/*
 * Builds rotation animations, configures them fully and only then adds them to the layer under a
 * fixed key. The two functions use different keys, so a shake and a turn do not replace each
 * other. Neither sets a rotation on the layer itself; the angles live in the animation alone.
 */
#include "foundation/views/CALayer+Anim.h"

#include <numbers>

std::shared_ptr<kit::KeyframeAnimation> anim_shake(kit::Layer& layer, const std::vector<double>& values,
                                                   double duration, uint64_t repeatCount) {
  auto animation = kit::KeyframeAnimation::animationWithKeyPath("transform.rotation.z");
  // Each angle becomes one keyframe, in the order given.
  std::vector<kit::Value> frames(values.begin(), values.end());
  animation->setValues(std::move(frames));
  animation->setDuration(duration);
  animation->setRepeatCount(static_cast<float>(repeatCount));
  animation->setRemovedOnCompletion(true);
  layer.addAnimation(animation, "rotation");
  return animation;
}

std::shared_ptr<kit::BasicAnimation> anim_revers(kit::Layer& layer, int32_t axis, double duration, bool isReverse,
                                                 uint64_t repeatCount, const std::string& timingFuncName) {
  if (layer.animationForKey("reversAnim")) layer.removeAnimationForKey("reversAnim");
  static const char* kAxes[] = {"x", "y", "z"};
  std::string letter = axis >= 0 && axis <= 2 ? kAxes[axis] : "";
  auto animation = kit::BasicAnimation::animationWithKeyPath("transform.rotation." + letter);
  animation->setFromValue(0.0);
  // The turn starts at 0 whatever the layer's present rotation, and ends at 90 degrees.
  animation->setToValue(std::numbers::pi / 2);
  animation->setDuration(duration);
  animation->setAutoreverses(isReverse);
  animation->setRemovedOnCompletion(true);
  animation->setRepeatCount(static_cast<float>(repeatCount));
  // An empty name leaves the animation with the timing function it was created with.
  if (!timingFuncName.empty()) animation->setTimingFunction(kit::MediaTimingFunction::named(timingFuncName));
  layer.addAnimation(animation, "reversAnim");
  return animation;
}
