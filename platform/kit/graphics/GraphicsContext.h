#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/Path.h"
#include "kit/text/AttributedString.h"
#include "kit/text/TextMeasurer.h"

namespace kit {

// Blend modes, numbered as the platform numbers them.
enum class BlendMode : int {
  Normal = 0,
  Multiply,
  Screen,
  Overlay,
  Darken,
  Lighten,
  ColorDodge,
  ColorBurn,
  SoftLight,
  HardLight,
  Difference,
  Exclusion,
  Hue,
  Saturation,
  Color,
  Luminosity,
  Clear,
  Copy,
  SourceIn,
  SourceOut,
  SourceAtop,
  DestinationOver,
  DestinationIn,
  DestinationOut,
  DestinationAtop,
  XOR,
  PlusDarker,
  PlusLighter,
};
enum class LineCap : int { Butt = 0, Round = 1, Square = 2 };
enum class LineJoin : int { Miter = 0, Round = 1, Bevel = 2 };
enum class InterpolationQuality : int { Default = 0, None = 1, Low = 2, High = 3, Medium = 4 };

// Colours at locations from 0 to 1 (evenly spread when no locations are given).
struct Gradient {
  std::vector<Color> colors;
  std::vector<double> locations;
};

// An off-screen canvas over BGRA pixels, drawn through cairo. An image canvas has its origin at
// the top left with y growing downward and a size in points at a scale; a bitmap canvas counts
// pixels with its origin at the bottom left, y growing upward. Images taken from a canvas are
// straight-alpha pictures of the canvas's scale, orientation up.
class GraphicsContext {
 public:
  struct Impl;

  // scale 0 means the main screen's scale. An opaque canvas starts black, a transparent one clear.
  GraphicsContext(Size size, bool opaque, double scale);
  static std::unique_ptr<GraphicsContext> bitmap(int pixelWidth, int pixelHeight);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  Size size() const;  // in points (pixels for a bitmap canvas)
  double scale() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // A picture of the pixels as they are now (copied).
  ImagePtr makeImage() const;
  // Back to how a new canvas of this size starts (pixels, state, clip), keeping its memory; its
  // pixels are left as they are when `clearPixels` is false (a canvas about to be covered whole).
  void reset(bool clearPixels = true);

  // The current canvas of this thread: image canvases begun here and canvases pushed (for
  // example by the renderer around a view's drawRect:).
  static void beginImageContext(Size size, bool opaque = false, double scale = 1);
  static ImagePtr imageFromCurrentImageContext();
  static void endImageContext();  // ends the current canvas if it is an image canvas begun here
  static GraphicsContext* current();
  static void push(GraphicsContext& context);
  static void pop();

  // State, saved and restored together.
  void save();
  void restore();
  void translate(double tx, double ty);
  void scaleBy(double sx, double sy);
  void rotate(double radians);
  void concat(const AffineTransform& t);
  AffineTransform ctm() const;  // user space to the canvas's points
  void setFillColor(const Color& c);
  void setStrokeColor(const Color& c);
  void setLineWidth(double width);
  void setLineCap(LineCap cap);
  void setLineJoin(LineJoin join);
  void setMiterLimit(double limit);
  void setLineDash(double phase, const std::vector<double>& lengths);  // empty: solid
  void setAlpha(double alpha);
  void setBlendMode(BlendMode mode);
  // Shadow of what is drawn next, offset in points (y downward), blur radius in points.
  void setShadow(Size offset, double blur, const Color& color = Color{0, 0, 0, 1.0 / 3});
  void clearShadow();
  void setInterpolationQuality(InterpolationQuality q);
  void setShouldAntialias(bool on);

  // Shapes: fill and stroke use the state's colours, line, alpha, blend mode and shadow.
  void fillRect(const Rect& r);
  void strokeRect(const Rect& r);
  void clearRect(const Rect& r);  // to transparent, whatever the blend mode
  void fillEllipse(const Rect& r);
  void strokeEllipse(const Rect& r);
  void fillPath(const Path& p);  // by its fill rule
  void strokePath(const Path& p);
  // Narrows the clip; restore() widens it again.
  void clipToPath(const Path& p);
  void clipToRect(const Rect& r);
  Rect clipBoundingBox() const;  // in user space

  void drawLinearGradient(const Gradient& g, Point start, Point end, bool extendBefore = false,
                          bool extendAfter = false);
  void drawRadialGradient(const Gradient& g, Point startCenter, double startRadius, Point endCenter, double endRadius,
                          bool extendBefore = false, bool extendAfter = false);

  // The picture as displayed (orientation and scale applied) stretched into the rectangle; a
  // resizable picture keeps its caps. Limited to the rectangle whatever the blend mode.
  void drawImage(const Image& image, const Rect& rect);
  void drawImage(const Image& image, const Rect& rect, BlendMode mode, double alpha);
  // At a point, at its own size in points.
  void drawImage(const Image& image, Point at);
  // Only the stored bitmap, orientation ignored, its first row at the rectangle's edge of larger y.
  void drawRawImage(const Image& image, const Rect& rect);
  // The picture repeated from the user-space origin over the rectangle.
  void drawTiledImage(const Image& image, const Rect& rect);

  // Text laid out in the rectangle (wrapped at its width unless the options say otherwise), in
  // the state's fill colour where the text gives none.
  void drawText(const AttributedString& text, const Rect& rect, const Font& defaultFont,
                TextLayoutOptions options = {});
  // At a point (the top left of its first line), unwrapped: lines end only at line breaks.
  void drawText(const AttributedString& text, Point at, const Font& defaultFont);

  Impl& impl() { return *impl_; }

 private:
  GraphicsContext() = default;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit
