#pragma once

#include <cstdint>
#include <string>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

namespace kit {

class GraphicsContext;
class Layer;
class View;
enum class ContentMode;

// Draws a retained tree (a window, a screen's view, any subtree) into pixels: background colours
// with alpha, corner radii, borders, clipping to bounds, masks, hidden and alpha, affine
// and perspective transforms (the flat layer warped), shadows (approximate; from the shadow path
// when there is one), layer contents by their gravity,
// and the drawRect: of views that draw their own content (labels, text fields …), called with the
// canvas current. Snapshots, pictures of screens and the desktop host go through it.
class Renderer {
 public:
  // The view and its subtree at its bounds size (its own frame position and transform are not
  // applied), at a scale (0: the screen's). Pending layout is done first. Transparent where
  // nothing is drawn, unless opaque.
  static ImagePtr render(View& view, double scale = 0, bool opaque = false);
  // A layer tree the same way (a free layer or a view's).
  static ImagePtr render(const Layer& layer, double scale = 0, bool opaque = false);
  // Draws the layer in its own space into the canvas at its current transform (renderInContext:).
  static void renderLayer(const Layer& layer, GraphicsContext& context);
  // Draws the view's subtree into a rectangle of the canvas, scaled from its bounds
  // (drawViewHierarchyInRect:).
  static void drawViewHierarchy(View& view, GraphicsContext& context, const Rect& rect);
  // The whole screen as a person sees it, at the main screen's size and a scale (0: the
  // screen's): the visible windows by level (pending layout done first), the status bar at its
  // level (above normal windows, below alerts), opaque black where nothing is drawn.
  static ImagePtr renderScreen(double scale = 0);
  // What renderScreen draws, into a canvas of the main screen's size (within its clip).
  static void drawScreen(GraphicsContext& context);
  // Renders and writes a PNG; false when it cannot be written.
  static bool writePNG(View& view, double scale, const std::string& path);

  // How many backgrounds drawing left unfilled since the program began, but for rounded corners
  // that clip, because opaque sublayers drawn over them replace every other pixel they would
  // change; and, for tests, drawing them all the same (ScopedCoveredBackgroundsDrawn).
  static uint64_t coveredBackgrounds();
  static void setSkipsCoveredBackgroundsForTests(bool skips);

  // Where content of a size goes in bounds for a content mode.
  static Rect contentRect(ContentMode mode, Size content, const Rect& bounds);
};

// Draws covered backgrounds too while it lives.
class ScopedCoveredBackgroundsDrawn {
 public:
  ScopedCoveredBackgroundsDrawn() { Renderer::setSkipsCoveredBackgroundsForTests(false); }
  ~ScopedCoveredBackgroundsDrawn() { Renderer::setSkipsCoveredBackgroundsForTests(true); }
  ScopedCoveredBackgroundsDrawn(const ScopedCoveredBackgroundsDrawn&) = delete;
  ScopedCoveredBackgroundsDrawn& operator=(const ScopedCoveredBackgroundsDrawn&) = delete;
};

}  // namespace kit
