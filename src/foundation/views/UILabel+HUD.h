#pragma once

#include <memory>

#include "kit/controls/Label.h"
#include "kit/core/Geometry.h"

// The labels of the loading views and tips: clear background, white centred text in the
// application font at 15 points.
std::shared_ptr<kit::Label> customLabelWithFrame(const kit::Rect& frame);
