// Backgrounds that opaque sublayers replace pixel for pixel, which the renderer leaves unfilled.
#include <algorithm>
#include <cmath>

#include "kit/graphics/LayerReach.h"
#include "kit/views/Layer.h"

namespace kit {
namespace {

// Whether `outer` holds all of `inner` (an empty one always).
bool holds(const Box& outer, const Box& inner) {
  return inner.isEmpty() ||
         (outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1);
}

// The whole pixels a device box changes when filled, and those it fills whole.
Box touched(const Box& b) {
  return {std::floor(b.x0), std::floor(b.y0), std::ceil(b.x1), std::ceil(b.y1)};
}
Box whole(const Box& b) {
  return {std::ceil(b.x0), std::ceil(b.y0), std::floor(b.x1), std::floor(b.y1)};
}

bool movesOnly(const cairo_matrix_t& m) {
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
}

bool coveredBelow(const Layer& layer, const cairo_matrix_t& toDevice, const Box& allowed, const Box& target,
                  int& budget);

// Whether the layer (its bounds space placed on the device by `m`), or one of its sublayers or
// one further down, fills `target` whole with an opaque colour drawn straight onto the canvas, its
// fill limited to `allowed` by the clips above it.
bool fillsWhole(const Layer& s, const cairo_matrix_t& m, const Box& allowed, const Box& target, int& budget) {
  // Drawn straight onto the canvas: not grouped (alpha, shadow, mask), not warped or turned.
  if (s.isHidden() || s.opacity() < 1 || castsShadow(s) || s.mask() || !s.transform().isAffine()) return false;
  const Box filled = whole(Box::of(s.bounds()).through(m));
  Box within = allowed;
  if (s.masksToBounds()) {
    if (s.cornerRadius() > 0) return false;  // its sublayers' edges follow the rounded corners
    within = within.meet(filled);
    if (!holds(within, target)) return false;
  }
  const auto& bg = s.backgroundColor();
  if (bg && bg->alpha >= 1 && s.cornerRadius() <= 0 && holds(within.meet(filled), target)) return true;
  return coveredBelow(s, m, within, target, budget);
}

// Whether a sublayer of `layer` (in its bounds space, placed on the device by `toDevice`), or one
// further down, fills `target` whole with an opaque colour drawn straight onto the canvas, its
// fill limited to `allowed` by the clips on the way. `budget` bounds the layers looked at.
bool coveredBelow(const Layer& layer, const cairo_matrix_t& toDevice, const Box& allowed, const Box& target,
                  int& budget) {
  for (const auto& s : layer.sublayers()) {
    if (--budget < 0) return false;
    const cairo_matrix_t toSuper = sublayerToSuper(layer, *s);
    if (!movesOnly(toSuper)) continue;
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &toSuper, &toDevice);
    if (fillsWhole(*s, m, allowed, target, budget)) return true;
  }
  return false;
}

}  // namespace

BackgroundShows backgroundShows(const Layer& layer, cairo_t* cr) {
  BackgroundShows all;
  if (layer.sublayers().empty()) return all;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xy != 0 || m.yx != 0) return all;
  const Box box = Box::of(layer.bounds()).through(m);
  // Clipping its sublayers to rounded corners, the layer's background still shows in them: it
  // can be left out elsewhere only when its edges lie on whole pixels.
  const bool rounded = layer.masksToBounds() && layer.cornerRadius() > 0;
  const Box inside = whole(box);
  if (rounded) {
    const Box edges = touched(box);
    if (edges.x0 != inside.x0 || edges.y0 != inside.y0 || edges.x1 != inside.x1 || edges.y1 != inside.y1) return all;
  }
  // The clip must be one rectangle of whole pixels: a sublayer's fill then replaces every pixel
  // of it that it covers whole, as the background's fill would have changed it.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
  cairo_restore(cr);
  const bool one = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1;
  Box clip;
  if (one) {
    const cairo_rectangle_t& r = list->rectangles[0];
    clip = {r.x, r.y, r.x + r.width, r.y + r.height};
  }
  cairo_rectangle_list_destroy(list);
  if (!one) return all;
  const Box target = touched(box).meet(clip);
  if (target.isEmpty()) return all;
  Box allowed = clip;
  if (layer.masksToBounds()) allowed = allowed.meet(inside);
  int budget = 64;
  if (!coveredBelow(layer, m, allowed, target, budget)) return all;
  if (!rounded) return {BackgroundShows::None, {}};
  // The corners: the boxes of whole pixels the rounding reaches into.
  const double kx = std::min(std::ceil(layer.cornerRadius() * std::abs(m.xx)), inside.x1 - inside.x0);
  const double ky = std::min(std::ceil(layer.cornerRadius() * std::abs(m.yy)), inside.y1 - inside.y0);
  BackgroundShows corners{BackgroundShows::Corners, {}};
  corners.corners[0] = {inside.x0, inside.y0, inside.x0 + kx, inside.y0 + ky};
  corners.corners[1] = {inside.x1 - kx, inside.y0, inside.x1, inside.y0 + ky};
  corners.corners[2] = {inside.x0, inside.y1 - ky, inside.x0 + kx, inside.y1};
  corners.corners[3] = {inside.x1 - kx, inside.y1 - ky, inside.x1, inside.y1};
  return corners;
}

bool fillsCanvas(const Layer& layer, const cairo_matrix_t& toDevice, const Box& canvas) {
  if (toDevice.xy != 0 || toDevice.yx != 0) return false;
  int budget = 64;
  return fillsWhole(layer, toDevice, canvas, canvas, budget);
}

}  // namespace kit
