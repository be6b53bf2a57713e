#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/views/Animation.h"
#include "kit/views/Layer.h"

// Ready-made rotations any layer can run; each is added at once and returned.

// A keyframe rotation about the axis perpendicular to the screen through the angles (radians),
// removed when it ends, under the key "rotation" (replacing an earlier shake).
std::shared_ptr<kit::KeyframeAnimation> anim_shake(kit::Layer& layer, const std::vector<double>& values,
                                                   double duration, uint64_t repeatCount);
// A turn from 0 to π/2 about the axis (0 x, 1 y, 2 z), autoreversing when asked, removed when it
// ends, under the key "reversAnim" (replacing an earlier one). The timing name is kept on the
// animation.
std::shared_ptr<kit::BasicAnimation> anim_revers(kit::Layer& layer, int32_t axis, double duration, bool isReverse,
                                                 uint64_t repeatCount, const std::string& timingFuncName);
