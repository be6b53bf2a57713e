// Backgrounds, or the parts of them, that opaque sublayers replace pixel for pixel, which the
// renderer leaves unfilled.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "kit/graphics/LayerReach.h"
#include "kit/views/Layer.h"

namespace kit {
namespace {

// The whole pixels a device box changes when filled, and those it fills whole.
Box touched(const Box& b) {
  return {std::floor(b.x0), std::floor(b.y0), std::ceil(b.x1), std::ceil(b.y1)};
}
Box whole(const Box& b) {
  return {std::ceil(b.x0), std::ceil(b.y0), std::floor(b.x1), std::floor(b.y1)};
}

bool same(const Box& a, const Box& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

bool movesOnly(const cairo_matrix_t& m) {
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
}

// What of `from` the boxes leave uncovered, as boxes that do not overlap, at most `most` of them:
// a box that would cut it into more is passed over (what it covers is then filled, only slower).
std::vector<Box> uncovered(const Box& from, const std::vector<Box>& covers, size_t most) {
  std::vector<Box> left{from}, next;
  for (const Box& c : covers) {
    next.clear();
    for (const Box& r : left) {
      if (!r.overlaps(c)) {
        next.push_back(r);
        continue;
      }
      // The bands above and below the cover, then what lies beside it.
      if (r.y0 < c.y0) next.push_back({r.x0, r.y0, r.x1, c.y0});
      if (c.y1 < r.y1) next.push_back({r.x0, c.y1, r.x1, r.y1});
      const double y0 = std::max(r.y0, c.y0), y1 = std::min(r.y1, c.y1);
      if (r.x0 < c.x0) next.push_back({r.x0, y0, c.x0, y1});
      if (c.x1 < r.x1) next.push_back({c.x1, y0, r.x1, y1});
    }
    if (next.size() <= most) std::swap(left, next);
  }
  return left;
}

// The boxes of whole device pixels that rounded corners of `radius` reach into, on a layer whose
// device box `inside` lies on whole pixels (`m` its bounds space to the device).
std::vector<Box> cornersOf(const Box& inside, double radius, const cairo_matrix_t& m) {
  const double kx = std::min(std::ceil(radius * std::abs(m.xx)), inside.x1 - inside.x0);
  const double ky = std::min(std::ceil(radius * std::abs(m.yy)), inside.y1 - inside.y0);
  return {{inside.x0, inside.y0, inside.x0 + kx, inside.y0 + ky},
          {inside.x1 - kx, inside.y0, inside.x1, inside.y0 + ky},
          {inside.x0, inside.y1 - ky, inside.x0 + kx, inside.y1},
          {inside.x1 - kx, inside.y1 - ky, inside.x1, inside.y1}};
}

void coversBelow(const Layer& layer, const cairo_matrix_t& toDevice, const Box& allowed, const Box& target, int& budget,
                 std::vector<Box>& covers);

// The boxes of `target` that the layer (its bounds space placed on the device by `m`), or one of
// its sublayers or one further down, fills whole with an opaque colour drawn straight onto the
// canvas, its fill limited to `allowed` by the clips above it. `budget` bounds the layers looked
// at; what is not looked at covers nothing.
void coversOf(const Layer& s, const cairo_matrix_t& m, const Box& allowed, const Box& target, int& budget,
              std::vector<Box>& covers) {
  // Drawn straight onto the canvas: not grouped (alpha, shadow, mask), not warped or turned.
  if (s.isHidden() || s.opacity() < 1 || castsShadow(s) || s.mask() || !s.transform().isAffine()) return;
  const Box box = Box::of(s.bounds()).through(m), filled = whole(box);
  const auto& bg = s.backgroundColor();
  const bool opaque = bg && bg->alpha >= 1;
  // Rounded corners on whole pixels cover all but the boxes of pixels they reach into: with its
  // background, or clipping its sublayers.
  const bool rounded = s.cornerRadius() > 0;
  if (rounded && (!(s.masksToBounds() || opaque) || !same(touched(box), filled))) {
    if (!s.masksToBounds()) coversBelow(s, m, allowed, target, budget, covers);
    return;
  }
  Box within = allowed;
  if (s.masksToBounds()) {
    within = within.meet(filled);
    if (!within.overlaps(target)) return;
  }
  std::vector<Box> found;
  if (opaque) {
    if (const Box c = within.meet(filled).meet(target); !c.isEmpty()) found.push_back(c);
  } else {
    coversBelow(s, m, within, target, budget, found);
  }
  if (!rounded) {
    covers.insert(covers.end(), found.begin(), found.end());
    return;
  }
  const std::vector<Box> corners = cornersOf(filled, s.cornerRadius(), m);
  for (const Box& c : found) {
    const std::vector<Box> pieces = uncovered(c, corners, std::numeric_limits<size_t>::max());
    covers.insert(covers.end(), pieces.begin(), pieces.end());
  }
}

// What the sublayers of `layer` (in its bounds space, placed on the device by `toDevice`) cover
// of `target`, as `coversOf` finds it.
void coversBelow(const Layer& layer, const cairo_matrix_t& toDevice, const Box& allowed, const Box& target, int& budget,
                 std::vector<Box>& covers) {
  for (const auto& s : layer.sublayers()) {
    if (--budget < 0) return;
    const cairo_matrix_t toSuper = sublayerToSuper(layer, *s);
    if (!movesOnly(toSuper)) continue;
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &toSuper, &toDevice);
    coversOf(*s, m, allowed, target, budget, covers);
  }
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
  const bool onWholePixels = same(touched(box), inside);
  if (rounded && !onWholePixels) return all;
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
  std::vector<Box> covers;
  int budget = 64;
  coversBelow(layer, m, allowed, target, budget, covers);
  if (covers.empty()) return all;
  BackgroundShows shows{BackgroundShows::Parts, uncovered(target, covers, 32)};
  if (shows.parts.size() == 1 && same(shows.parts[0], target)) return all;
  // Its edges' pixels, which it covers in part, filled through several boxes can take other
  // shades than it gives them alone: it is filled in parts only on whole pixels.
  if (!shows.parts.empty() && !onWholePixels) return all;
  if (rounded) {
    // The corners too.
    const std::vector<Box> corners = cornersOf(inside, layer.cornerRadius(), m);
    shows.parts.insert(shows.parts.end(), corners.begin(), corners.end());
  }
  if (shows.parts.empty()) shows.kind = BackgroundShows::None;
  return shows;
}

bool fillsCanvas(const Layer& layer, const cairo_matrix_t& toDevice, const Box& canvas) {
  if (toDevice.xy != 0 || toDevice.yx != 0) return false;
  std::vector<Box> covers;
  int budget = 64;
  coversOf(layer, toDevice, canvas, canvas, budget, covers);
  return !covers.empty() && uncovered(canvas, covers, std::numeric_limits<size_t>::max()).empty();
}

}  // namespace kit
