#pragma once

// The cairo side of kit::GraphicsContext, for the platform's drawing code only (the text layout
// and the renderer). Include only in .cpp files of the platform.
#include <cairo.h>
#include <pango/pango.h>

#include <functional>
#include <vector>

#include <opencv2/core.hpp>

#include "kit/graphics/GraphicsContext.h"

namespace kit {

struct GraphicsContext::Impl {
  struct State {
    Color fill = Color::blackColor();
    Color stroke = Color::blackColor();
    double alpha = 1;
    BlendMode blend = BlendMode::Normal;
    bool shadow = false;
    Size shadowOffset;
    double shadowBlur = 0;
    Color shadowColor;
    InterpolationQuality interpolation = InterpolationQuality::Default;
  };

  cv::Mat pixels;  // premultiplied BGRA (cairo ARGB32), or BGRx for an opaque canvas
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  Size size;
  double scale = 1;
  bool opaque = false;
  bool flipped = false;  // bitmap canvas: y upward
  cairo_matrix_t base;   // points (or bitmap pixels) to device pixels
  std::vector<State> states{State{}};
  // Pixels of pictures taken from the canvas, reused once no picture holds them (a canvas drawn
  // again and again, like the screen's, then allocates nothing per picture).
  static constexpr size_t kKeptPictures = 2;
  std::vector<cv::Mat> pictures;

  ~Impl();
  State& state() { return states.back(); }
  // Draws what `paint` paints (in user space) with the state's alpha, blend mode and shadow.
  // `bound` adds the shape that limits blend modes that would otherwise reach the whole clip.
  void composite(const std::function<void(cairo_t*)>& paint, const std::function<void(cairo_t*)>& bound = {});
  void setSourceColor(cairo_t* c, const Color& color) const;
  // Only the shadow (the state's) of what `paint` paints.
  void drawShadow(const std::function<void(cairo_t*)>& paint);
  // Fills the rectangle with the surface's pixels placed in user space by `toUser`; takes the
  // surface and destroys it.
  void fillRectWithSurface(cairo_surface_t* surface, const cairo_matrix_t& toUser, cairo_filter_t filter,
                           cairo_extend_t extend, const Rect& rect);
  // Draws a picture scaled into the rectangle through a copy kept at the canvas's pixels (main
  // thread, normal blending, no rotation); false when it does not, and nothing is drawn. With
  // `scaledHereOnly`, only where the copy is scaled by our own filters rather than cairo's.
  bool drawScaledPicture(const Image& image, const cairo_matrix_t& toUser, cairo_filter_t filter, const Rect& rect,
                         bool scaledHereOnly = false);
  // drawScaledPicture's own path for a turned opaque picture (a camera frame) under a clip of one
  // rectangle: scaled straight into the canvas, no copy kept; false when it does not, and nothing
  // is drawn. (ix, iy, w, h): the copy's box on the canvas.
  bool drawTurnedInPlace(const Image& image, const cairo_matrix_t& toUser, cairo_filter_t filter, const Rect& rect,
                         const cairo_matrix_t& ctm, int ix, int iy, int w, int h);
};

// A premultiplied cairo surface holding a copy of BGRA pixels (straight alpha). The caller
// destroys it.
cairo_surface_t* createSurface(const cv::Mat& bgra);
// The text layout's pango context of this thread: no hinting, unrounded glyph positions, 72 dpi
// (a point is a unit), Chinese as the language.
PangoContext* threadPangoContext();
// Drops the copies of pictures that drawing on the main thread keeps (main thread only).
void forgetKeptPictures();
// Adds the path to the cairo context's current path.
void appendPath(cairo_t* cr, const Path& path);

}  // namespace kit
