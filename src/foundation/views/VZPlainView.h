#pragma once

#include <memory>
#include <optional>

#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/views/View.h"

// The plain views that layouts build for blocks, gaps and hairlines.
namespace vzview {

// A plain view with the frame on the background colour.
std::shared_ptr<kit::View> filled(const kit::Rect& frame, std::optional<kit::Color> colour);

}  // namespace vzview
