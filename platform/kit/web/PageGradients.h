#pragma once

// Linear gradients of backgrounds, which the engine does not know (it drew them black): the style
// text gives each to the engine as the address of a picture (`gradientAddress`), and the page's
// painting draws the gradient that address names over the box (`paintGradient`).
#include <litehtml/litehtml.h>

#include <string>
#include <string_view>

typedef struct _cairo cairo_t;

namespace kit {

// The address standing for `linear-gradient(ARGUMENTS)`, of the function's arguments as written.
std::string gradientAddress(std::string_view arguments);
// Whether the address is one of `gradientAddress`'s.
bool isGradientAddress(std::string_view address);

// Paints the gradient the address names over the background's area (its origin box, as the
// picture of a background of the size `auto` fills it), on the canvas as clipped; colours are read
// by `container`. False when the address names no gradient this reads.
bool paintGradient(cairo_t* c, std::string_view address, const litehtml::position& area,
                   litehtml::document_container* container);

}  // namespace kit
