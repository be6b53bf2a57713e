#pragma once

// Gradients of backgrounds (linear and radial, repeating or not), which the engine does not know (it
// drew them black): the style text gives each to the engine as the address of a picture
// (`gradientAddress`), and the page's painting draws the gradient that address names over the box
// (`paintGradient`), in tiles of the box's background-size (`paintGradientBackground`).
#include <litehtml/litehtml.h>

#include <string>
#include <string_view>

typedef struct _cairo cairo_t;

namespace kit {

// Whether the name is one of a gradient's functions (linear-gradient, radial-gradient,
// repeating-linear-gradient, repeating-radial-gradient), in any case.
bool isGradientFunction(std::string_view name);
// The address standing for `FUNCTION(ARGUMENTS)`, one of those, of the arguments as written.
std::string gradientAddress(std::string_view function, std::string_view arguments);
// Whether the address is one of `gradientAddress`'s.
bool isGradientAddress(std::string_view address);

// Paints the gradient the address names as a picture of the area's size at its place, over the
// canvas as clipped; colours are read by `container`. False when the address names no gradient
// this reads.
bool paintGradient(cairo_t* c, std::string_view address, const litehtml::position& area,
                   litehtml::document_container* container);

// The background-size and background-position of the background the thread is drawing, with the
// font size and the page they are read in, while a box of ours draws it (none: the gradient fills
// the origin box, as a picture of no size of its own does).
struct GradientPlacement {
  const litehtml::css_position* position = nullptr;
  int fontSize = 0;
  litehtml::document* page = nullptr;
};
GradientPlacement& gradientPlacementOnThread();

// Paints the background's gradient (its `image`) in tiles of the placement's size from its
// position, repeated as the background repeats, over the canvas as clipped (at most
// kGradientTiles tiles).
constexpr int kGradientTiles = 16384;
void paintGradientBackground(cairo_t* c, const litehtml::background_paint& bg, litehtml::document_container* container);

}  // namespace kit
