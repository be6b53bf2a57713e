#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"

// The heart a detail page shows at once when the reader likes a post or a tutorial.
namespace vzlikeheart {

// Adds the heart to `view`, in front, centred at `centre`: it grows from nothing to 75 × 75 on a
// spring (key "changesizeheart"), then after 0.8 s fades out over 1 s and leaves its superview.
void show(const std::shared_ptr<kit::View>& view, kit::Point centre);

}  // namespace vzlikeheart
