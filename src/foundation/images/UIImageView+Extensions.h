#pragma once

#include <memory>

#include "kit/controls/ImageView.h"

// Shows the image at once, then runs a 0.1 s animation of the view's opacity to 0.6 and then 1;
// the view ends fully opaque.
void setImageGradually(const std::shared_ptr<kit::ImageView>& view, const kit::ImagePtr& image);
