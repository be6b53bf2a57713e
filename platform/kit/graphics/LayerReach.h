#pragma once

// Where layers draw, for the platform's renderer only (Renderer.cpp and ScreenFrames.cpp).
// Include only in .cpp files of the platform.
#include <cairo.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "kit/core/Geometry.h"

namespace kit {

class Layer;

// A box that may be empty or a line (a Rect would drop those when joined).
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  static Box of(const Rect& r) { return {r.minX(), r.minY(), r.maxX(), r.maxY()}; }
  bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
  void add(const Box& o) {
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
  }
  Box meet(const Box& o) const {
    Box m{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return m.isEmpty() ? Box{} : m;
  }
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  Box moved(double dx, double dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
  // The box of this one's corners through the matrix.
  Box through(const cairo_matrix_t& m) const;
  // Whole pixels around it, one more on each side for antialiasing.
  Box pixelsAround() const;
};

// Whether the layer draws a shadow (which reaches beyond its bounds).
bool castsShadow(const Layer& layer);
// Where the layer's own drawing (background, contents, its view's drawing, border) can reach, in
// its bounds space; nothing when it is not bounded (a shadow).
std::optional<Box> ownExtent(const Layer& layer);
// Where the layer and its sublayers can reach, in its bounds space; nothing when that is not
// known (a shadow, a transform with depth).
std::optional<Box> treeExtent(const Layer& layer);
// What of the layer's background shows once its sublayers are drawn on the canvas now (its matrix
// and clip): all of it, none of it (sublayers fill every pixel it would change whole with an
// opaque colour), or only some boxes of whole device pixels: those its sublayers leave uncovered,
// and its corners where it clips them to rounded corners. Only what certainly holds counts: an
// unrotated canvas clipped to one rectangle of whole pixels, sublayers drawn straight onto it (no
// group) and only moved, rounded corners below it only on whole pixels.
struct BackgroundShows {
  enum Kind { All, None, Parts } kind = All;
  std::vector<Box> parts;  // where it shows, for Parts
};
BackgroundShows backgroundShows(const Layer& layer, cairo_t* cr);
// Whether drawing the layer (its bounds space placed on the device by `toDevice`, unrotated) fills
// every pixel of the canvas box `canvas` with an opaque colour, as its own background or an opaque
// sublayer's, so that what the canvas held before never shows.
bool fillsCanvas(const Layer& layer, const cairo_matrix_t& toDevice, const Box& canvas);
// A sublayer's bounds space to its superlayer's bounds space, as the renderer places it (the
// superlayer's sublayer transform included).
cairo_matrix_t sublayerToSuper(const Layer& super, const Layer& sub);

}  // namespace kit
