#pragma once

#include <memory>
#include <optional>

#include "kit/controls/ImageView.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/views/View.h"

// The plain views that layouts build: blocks, gaps and hairlines of a colour, and pictures.
namespace vzview {

// A plain view with the frame on the background colour.
std::shared_ptr<kit::View> filled(const kit::Rect& frame, std::optional<kit::Color> colour);

// A panel, field or row of the forms and lists: a white background edged by a 0.5-point line of
// 0xDFDFDF. The first gives a view that look, the second makes a plain view with the frame in it.
void panel(kit::View& view);
std::shared_ptr<kit::View> panel(const kit::Rect& frame);

// An image view with the frame showing the image.
std::shared_ptr<kit::ImageView> picture(const kit::Rect& frame, kit::ImagePtr image);

}  // namespace vzview
