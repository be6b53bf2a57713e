#pragma once

// Scaling a picture as cairo's filters do, in fewer steps than cairo takes: for the platform's
// drawing code only (GraphicsContextImages.cpp).
#include <cairo.h>

namespace kit {

// Samples the premultiplied ARGB32 picture `pixels` at the centre of each pixel of `out` (ARGB32),
// whose pixels map to the picture's by `toPicture` (device to pattern space; the picture's edges
// extend beyond it), with the box filter cairo's GOOD filter uses where it scales a picture down
// to three quarters or less along an axis: what filling `out` through a pattern of the picture
// with that filter and EXTEND_PAD gives, to within a unit of each channel, in a fraction of the
// time. A picture turned a quarter (the canvas's x following the picture's y) is read turned, as
// the upright picture it shows. False, with nothing written, where cairo would not use that filter
// (the picture scaled by more than three quarters both ways), where it is turned otherwise, or
// where a surface is not ARGB32.
// With `part`, `out` holds only part of the canvas filled: its pixels from (x, y) on of a canvas of
// width x height pixels, sampled as filling the whole canvas samples them there.
struct CanvasPart {
  int width = 0, height = 0, x = 0, y = 0;
};
bool scalePictureDown(cairo_surface_t* pixels, const cairo_matrix_t& toPicture, cairo_surface_t* out,
                      const CanvasPart* part = nullptr);

// Whether the box filter may use the processor's 256-bit vectors where it has them (by default it
// does): the same pixels either way, which the tests compare.
void allowWideVectors(bool allowed);

// Samples `pixels` (premultiplied ARGB32) at each pixel of `out` (ARGB32) with the bilinear filter,
// exactly as cairo and pixman do where they fill `out` through a pattern of the picture with
// `filter` (GOOD or BILINEAR) and EXTEND_PAD: `patternMatrix` maps `out`'s pixels to the picture's
// as cairo reckons it (the canvas's inverse matrix, then the pattern's), and the transform pixman
// is given is rebuilt from it, rounded as cairo rounds it. False, with nothing written, where cairo
// would not draw the picture with that filter (turned, scaled down to three quarters or less with
// GOOD, or pixel for pixel), where the places sampled lie beyond what 16.16 fixed point holds, or
// where a surface is not ARGB32.
bool scalePictureBilinear(cairo_surface_t* pixels, const cairo_matrix_t& patternMatrix, cairo_filter_t filter,
                          cairo_surface_t* out);

}  // namespace kit
