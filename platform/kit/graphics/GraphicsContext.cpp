/*
 * Draws shapes, gradients and text with cairo into an OpenCV matrix that the cairo surface uses as
 * its memory. Fills, strokes and gradients pass through composite(), which adds shadow, alpha and
 * blend mode around a paint callback. Drawing state is split: the matrix, clip and line settings
 * live in the cairo context, the colours, alpha, blend mode, shadow and interpolation in a stack
 * of State, and save() and restore() move both together. Code that touches the pixels directly
 * flushes the surface first and marks it dirty after writing. A stack for each thread tells which
 * context is current.
 */
#include "kit/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "kit/graphics/GraphicsContextCairo.h"
#include "kit/graphics/ImageCV.h"
#include "kit/system/Device.h"
#include "kit/text/TextLayoutCache.h"

namespace kit {
namespace {

cairo_operator_t toCairo(BlendMode m) {
  switch (m) {
    case BlendMode::Normal:
      return CAIRO_OPERATOR_OVER;
    case BlendMode::Multiply:
      return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen:
      return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Overlay:
      return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::Darken:
      return CAIRO_OPERATOR_DARKEN;
    case BlendMode::Lighten:
      return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::ColorDodge:
      return CAIRO_OPERATOR_COLOR_DODGE;
    case BlendMode::ColorBurn:
      return CAIRO_OPERATOR_COLOR_BURN;
    case BlendMode::SoftLight:
      return CAIRO_OPERATOR_SOFT_LIGHT;
    case BlendMode::HardLight:
      return CAIRO_OPERATOR_HARD_LIGHT;
    case BlendMode::Difference:
      return CAIRO_OPERATOR_DIFFERENCE;
    case BlendMode::Exclusion:
      return CAIRO_OPERATOR_EXCLUSION;
    case BlendMode::Hue:
      return CAIRO_OPERATOR_HSL_HUE;
    case BlendMode::Saturation:
      return CAIRO_OPERATOR_HSL_SATURATION;
    case BlendMode::Color:
      return CAIRO_OPERATOR_HSL_COLOR;
    case BlendMode::Luminosity:
      return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case BlendMode::Clear:
      return CAIRO_OPERATOR_CLEAR;
    case BlendMode::Copy:
      return CAIRO_OPERATOR_SOURCE;
    case BlendMode::SourceIn:
      return CAIRO_OPERATOR_IN;
    case BlendMode::SourceOut:
      return CAIRO_OPERATOR_OUT;
    case BlendMode::SourceAtop:
      return CAIRO_OPERATOR_ATOP;
    case BlendMode::DestinationOver:
      return CAIRO_OPERATOR_DEST_OVER;
    case BlendMode::DestinationIn:
      return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::DestinationOut:
      return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::DestinationAtop:
      return CAIRO_OPERATOR_DEST_ATOP;
    case BlendMode::XOR:
      return CAIRO_OPERATOR_XOR;
    case BlendMode::PlusDarker:
      return CAIRO_OPERATOR_MULTIPLY;  // nearest cairo has
    case BlendMode::PlusLighter:
      return CAIRO_OPERATOR_ADD;
  }
  // Reached only by a value outside the enumeration.
  return CAIRO_OPERATOR_OVER;
}

// Operators that cairo applies to the whole clip, outside the drawn shape too.
bool unbounded(cairo_operator_t op) {
  return op == CAIRO_OPERATOR_IN || op == CAIRO_OPERATOR_OUT || op == CAIRO_OPERATOR_DEST_IN ||
         op == CAIRO_OPERATOR_DEST_ATOP;
}

// The owned pointer also marks the kind of entry. endImageContext() removes only an owned canvas
// and pop() only a pushed one, so a mismatched call leaves the stack as it is.
struct StackEntry {
  GraphicsContext* context;
  std::unique_ptr<GraphicsContext> owned;  // image canvases begun by beginImageContext
};
// One stack for each thread, so a canvas begun on one thread is not current on another.
thread_local std::vector<StackEntry> tStack;

void addStops(cairo_pattern_t* p, const Gradient& g) {
  size_t n = g.colors.size();
  for (size_t i = 0; i < n; ++i) {
    // Colours without a location are spread evenly by index: three colours and no locations give
    // 0, 0.5 and 1. A single colour sits at 0, which also avoids dividing by zero.
    double at = i < g.locations.size() ? g.locations[i] : (n > 1 ? double(i) / (n - 1) : 0);
    const Color& c = g.colors[i];
    cairo_pattern_add_color_stop_rgba(p, std::clamp(at, 0.0, 1.0), c.red, c.green, c.blue, c.alpha);
  }
}

}  // namespace

// Adds to whatever path the context already holds, so callers that need only this path start a new
// one first. A curve's points are its two control points, then its end.
void appendPath(cairo_t* cr, const Path& path) {
  for (const auto& e : path.elements()) {
    const Point* p = e.points;
    switch (e.kind) {
      case Path::Element::Kind::Move:
        cairo_move_to(cr, p[0].x, p[0].y);
        break;
      case Path::Element::Kind::Line:
        cairo_line_to(cr, p[0].x, p[0].y);
        break;
      case Path::Element::Kind::Curve:
        cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        break;
      case Path::Element::Kind::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

GraphicsContext::Impl::~Impl() {
  // The pixel matrix is a member and goes after this body, so the surface is released before the
  // memory it draws on.
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
}

void GraphicsContext::Impl::setSourceColor(cairo_t* c, const Color& color) const {
  cairo_set_source_rgba(c, color.red, color.green, color.blue, color.alpha);
}

// The paint callback may run twice, once on the shadow's layer and once on the canvas or a group.
// It therefore has to set its source, path and line settings on the context it is given, not on
// cr. The optional bound callback lays down the shape's outline for the operators that reach
// beyond it.
void GraphicsContext::Impl::composite(const std::function<void(cairo_t*)>& paint,
                                      const std::function<void(cairo_t*)>& bound) {
  const State& s = state();
  cairo_operator_t op = toCairo(s.blend);
  cairo_save(cr);
  // With SourceIn, for example, cairo would also erase everything in the clip outside the shape.
  // Clipping to the shape confines it, and cairo_restore() at the end takes that clip away again.
  if (bound && unbounded(op)) {
    cairo_new_path(cr);
    bound(cr);
    cairo_clip(cr);
  }
  // Drawn first, so that the shape lies over its own shadow.
  if (s.shadow && s.shadowColor.alpha > 0) drawShadow(paint);
  cairo_new_path(cr);
  if (s.alpha >= 1) {
    cairo_set_operator(cr, op);
    paint(cr);
  } else if (s.alpha > 0) {
    // The shape is painted whole into a group, and alpha and blend mode are applied once to the
    // result. Applied to each drawing call instead, overlapping parts would show through one
    // another.
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, op);
    cairo_paint_with_alpha(cr, s.alpha);
  }
  cairo_restore(cr);
}

namespace {

// A transparent layer of a canvas's size that a shadow's shape is drawn on, kept on its thread from
// shadow to shadow (cleared again where it was drawn on): a fresh one of a screen's size costs the
// first touch of its pages.
struct ShadowLayer {
  cairo_surface_t* surface = nullptr;
  // Set while the layer holds a shape being drawn. If that drawing casts a shadow of its own on
  // the same thread, the inner call sees the flag and makes a separate layer.
  bool inUse = false;
  ~ShadowLayer() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// The box round the pixels of ARGB32 rows that are not transparent black (empty if none): round
// all the coverage, and all that is to be cleared.
cv::Rect coveredBox(const cv::Mat& argb) {
  int top = -1, bottom = -1, left = argb.cols, right = -1;
  for (int y = 0; y < argb.rows; ++y) {
    const auto* row = argb.ptr<uint32_t>(y);
    // ORs the row together, so that an empty row is dismissed with one test.
    uint32_t any = 0;
    for (int x = 0; x < argb.cols; ++x) any |= row[x];
    if (!any) continue;
    if (top < 0) top = y;
    bottom = y;
    // These searches need no bounds check: the row is known to hold at least one pixel that is not
    // zero.
    int x0 = 0, x1 = argb.cols - 1;
    while (!row[x0]) ++x0;
    while (!row[x1]) --x1;
    left = std::min(left, x0), right = std::max(right, x1);
  }
  return top < 0 ? cv::Rect() : cv::Rect(left, top, right - left + 1, bottom - top + 1);
}

}  // namespace

// Paints the shape on a separate layer, takes its alpha channel as coverage, blurs that, and draws
// the shadow colour through it at the offset. The canvas's clip is not copied to the layer, so a
// shape outside the clip can still throw its shadow into it; the clip applies when the mask is
// drawn.
void GraphicsContext::Impl::drawShadow(const std::function<void(cairo_t*)>& paint) {
  const State& s = state();
  int w = pixels.cols, h = pixels.rows;
  // What is drawn, alone on a layer of the canvas's size.
  thread_local ShadowLayer kept;
  const bool ownLayer = kept.inUse;
  // The kept layer is replaced when the canvas's pixel size differs from that of the last shadow
  // on this thread.
  if (!ownLayer && (!kept.surface || cairo_image_surface_get_width(kept.surface) != w ||
                    cairo_image_surface_get_height(kept.surface) != h)) {
    if (kept.surface) cairo_surface_destroy(kept.surface);
    kept.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  }
  cairo_surface_t* layer = ownLayer ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h) : kept.surface;
  kept.inUse = true;
  cairo_t* lc = cairo_create(layer);
  cairo_matrix_t m;
  // The layer has the canvas's pixel grid, so with the same matrix the shape lands on the same
  // pixels there.
  cairo_get_matrix(cr, &m);
  cairo_set_matrix(lc, &m);
  cairo_set_antialias(lc, cairo_get_antialias(cr));
  paint(lc);
  cairo_destroy(lc);
  // Cairo may hold back drawing; the pixels are complete only after the flush.
  cairo_surface_flush(layer);
  cv::Mat argb(h, w, CV_8UC4, cairo_image_surface_get_data(layer), cairo_image_surface_get_stride(layer));
  // Only the box round what was drawn is blurred and masked: beyond three blur radii of it the
  // coverage is nothing, blurred or not, and so is what the blur reflects at the box's edges.
  const double sigma = s.shadowBlur * scale / 2;
  const int radius = sigma > 0.1 ? cvRound(sigma * 3 * 2 + 1) / 2 + 1 : 0;  // (OpenCV's kernel for bytes)
  const cv::Rect drawn = w > 0 && h > 0 ? coveredBox(argb) : cv::Rect();
  // When nothing was drawn, a box at the origin stands in, so the steps below still have a mask,
  // with no coverage.
  cv::Rect box = drawn.empty() ? cv::Rect(0, 0, std::min(w, 1), std::min(h, 1)) : drawn;
  box = cv::Rect(box.x - 3 * radius, box.y - 3 * radius, box.width + 6 * radius, box.height + 6 * radius) &
        cv::Rect(0, 0, w, h);
  cv::Mat covered;  // a whole matrix: blurred as the whole canvas would be
  if (!box.empty()) cv::extractChannel(argb(box), covered, 3);
  // Transparent black again, for the next shadow.
  if (!drawn.empty()) argb(drawn).setTo(cv::Scalar::all(0));
  cairo_surface_mark_dirty(layer);
  if (ownLayer) {
    cairo_surface_destroy(layer);
  } else {
    kept.inUse = false;
  }
  if (sigma > 0.1 && !covered.empty()) cv::GaussianBlur(covered, covered, cv::Size(0, 0), sigma);
  // The shadow: its colour through the blurred coverage.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, box.width, box.height);
  cairo_surface_flush(mask);
  cv::Mat a8(box.height, box.width, CV_8UC1, cairo_image_surface_get_data(mask), cairo_image_surface_get_stride(mask));
  // a8 already has the size and type of covered, so the copy goes into the mask's own memory
  // instead of a new allocation.
  covered.copyTo(a8);
  cairo_surface_mark_dirty(mask);
  // On a flipped canvas y points up while the mask is placed in rows counted downwards, so a
  // positive offset height moves the shadow up.
  double k = flipped ? -1 : 1;
  cairo_save(cr);
  // The box is in pixels. Dropping the matrix also means that the offset follows the canvas's
  // scale but not the caller's scaling or rotation.
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, toCairo(s.blend));
  // The shadow fades with the context's alpha: a shadow alpha of 0.5 under a context alpha of 0.5
  // is drawn at 0.25.
  setSourceColor(cr, s.shadowColor.withAlpha(s.shadowColor.alpha * s.alpha));
  cairo_mask_surface(cr, mask, box.x + s.shadowOffset.width * scale, box.y + k * s.shadowOffset.height * scale);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

// The size is in points; a scale of zero or less means the main screen's.
GraphicsContext::GraphicsContext(Size size, bool opaque, double scale) : impl_(std::make_unique<Impl>()) {
  if (scale <= 0) scale = Screen::main().scale();
  auto& d = *impl_;
  d.size = {std::max(0.0, size.width), std::max(0.0, size.height)};
  d.scale = scale;
  d.opaque = opaque;
  // Part of a pixel counts as a whole one: 100.2 gives 101. The small allowance absorbs rounding
  // noise, so 100.0000001 stays 100.
  int w = std::max(1, int(std::ceil(d.size.width * scale - 1e-6)));
  int h = std::max(1, int(std::ceil(d.size.height * scale - 1e-6)));
  if (d.size.isEmpty()) w = h = 0;
  d.pixels = cv::Mat(h, w, CV_8UC4, opaque ? cv::Scalar(0, 0, 0, 255) : cv::Scalar::all(0));
  // The surface does not copy: cairo draws straight into d.pixels, which must therefore never be
  // reallocated while the surface lives.
  d.surface = cairo_image_surface_create_for_data(
      w && h ? d.pixels.data : nullptr, opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h, int(d.pixels.step));
  d.cr = cairo_create(d.surface);
  // The matrix from points to pixels. It is kept apart so that reset() can return to it and ctm()
  // can take it out again.
  cairo_matrix_init_scale(&d.base, scale, scale);
  cairo_set_matrix(d.cr, &d.base);
}

std::unique_ptr<GraphicsContext> GraphicsContext::bitmap(int pixelWidth, int pixelHeight) {
  std::unique_ptr<GraphicsContext> c(new GraphicsContext(Size{double(pixelWidth), double(pixelHeight)}, false, 1));
  auto& d = *c->impl_;
  d.flipped = true;
  // Puts the origin at the bottom left with y upwards, as y' = rows - y. On 100 rows, y = 0 falls
  // on the bottom edge and y = 100 on the top one.
  cairo_matrix_init(&d.base, 1, 0, 0, -1, 0, d.pixels.rows);
  cairo_set_matrix(d.cr, &d.base);
  return c;
}

GraphicsContext::~GraphicsContext() = default;

Size GraphicsContext::size() const {
  return impl_->size;
}
double GraphicsContext::scale() const {
  return impl_->scale;
}
int GraphicsContext::pixelWidth() const {
  return impl_->pixels.cols;
}
int GraphicsContext::pixelHeight() const {
  return impl_->pixels.rows;
}

// Also drops the clip, the line settings and every saved state, since the cairo context is made
// anew. The surface and its pixels remain, cleared only on request.
void GraphicsContext::reset(bool clearPixels) {
  auto& d = *impl_;
  if (clearPixels) {
    cairo_surface_flush(d.surface);
    d.pixels.setTo(d.opaque ? cv::Scalar(0, 0, 0, 255) : cv::Scalar::all(0));
    cairo_surface_mark_dirty(d.surface);
  }
  cairo_destroy(d.cr);
  d.cr = cairo_create(d.surface);
  cairo_set_matrix(d.cr, &d.base);
  // One default state always stays on the stack; restore() relies on it.
  d.states.assign(1, Impl::State{});
}

ImagePtr GraphicsContext::makeImage() const {
  auto& d = *impl_;
  cairo_surface_flush(d.surface);
  // A picture of this canvas that nobody holds any more lends its pixels to the next one.
  cv::Mat out;
  for (cv::Mat& kept : d.pictures) {
    // A reference count of 1 means that only this list still holds the buffer, so overwriting it
    // changes nobody's picture. A different size cannot be reused.
    if (kept.u && kept.u->refcount == 1 && kept.size() == d.pixels.size()) {
      out = kept;
      break;
    }
  }
  if (out.empty()) {
    out.create(d.pixels.size(), CV_8UC4);
    // Once the list is full, further pictures get buffers that are not kept.
    if (d.pictures.size() < Impl::kKeptPictures) d.pictures.push_back(out);
  }
  if (d.opaque) {
    // Cairo leaves the fourth byte of RGB24 undefined, so it is set to 255 here.
    cv::bitwise_or(d.pixels, cv::Scalar(0, 0, 0, 255), out);
    return imageFromMat(out, d.flipped ? 1 : d.scale);
  }
  for (int y = 0; y < out.rows; ++y) {
    const auto* src = d.pixels.ptr<uint8_t>(y);
    auto* dst = out.ptr<uint8_t>(y);
    for (int x = 0; x < out.cols; ++x, src += 4, dst += 4) {
      unsigned a = d.opaque ? 255 : src[3];
      // Fully opaque pixels need no division, and fully transparent ones would divide by zero;
      // they become plain zeros.
      if (a == 255 || a == 0) {
        dst[0] = a ? src[0] : 0, dst[1] = a ? src[1] : 0, dst[2] = a ? src[2] : 0;
      } else {
        // Turns premultiplied colour back to straight, rounded to nearest: a channel of 64 with
        // alpha 128 gives (16320 + 64) / 128 = 128. The minimum keeps a channel larger than its
        // alpha from wrapping round in the byte.
        for (int c = 0; c < 3; ++c) dst[c] = uint8_t(std::min(255u, (src[c] * 255 + a / 2) / a));
      }
      dst[3] = uint8_t(a);
    }
  }
  return imageFromMat(out, d.flipped ? 1 : d.scale);
}

void GraphicsContext::beginImageContext(Size size, bool opaque, double scale) {
  auto owned = std::make_unique<GraphicsContext>(size, opaque, scale);
  GraphicsContext* raw = owned.get();
  tStack.push_back({raw, std::move(owned)});
}

ImagePtr GraphicsContext::imageFromCurrentImageContext() {
  // Gives null when the top entry was put there by push(), even if an image canvas lies below it.
  if (tStack.empty() || !tStack.back().owned) return nullptr;
  return tStack.back().context->makeImage();
}

void GraphicsContext::endImageContext() {
  if (!tStack.empty() && tStack.back().owned) tStack.pop_back();
}

// Borrowed: the pointer to a canvas begun by beginImageContext() ends with its endImageContext().
GraphicsContext* GraphicsContext::current() {
  return tStack.empty() ? nullptr : tStack.back().context;
}

void GraphicsContext::push(GraphicsContext& context) {
  tStack.push_back({&context, nullptr});
}

void GraphicsContext::pop() {
  if (!tStack.empty() && !tStack.back().owned) tStack.pop_back();
}

void GraphicsContext::save() {
  // Both stacks have to grow and shrink together, or the colours and the matrix would be restored
  // from different depths.
  cairo_save(impl_->cr);
  impl_->states.push_back(impl_->state());
}

void GraphicsContext::restore() {
  if (impl_->states.size() <= 1) return;  // unbalanced: nothing saved
  cairo_restore(impl_->cr);
  impl_->states.pop_back();
}

void GraphicsContext::translate(double tx, double ty) {
  cairo_translate(impl_->cr, tx, ty);
}
void GraphicsContext::scaleBy(double sx, double sy) {
  // A zero factor makes a matrix that cannot be inverted, which would leave the cairo context in
  // an error state where all later drawing is ignored. Such a call is skipped.
  if (sx != 0 && sy != 0) cairo_scale(impl_->cr, sx, sy);
}
void GraphicsContext::rotate(double radians) {
  cairo_rotate(impl_->cr, radians);
}
void GraphicsContext::concat(const AffineTransform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  // Tested on a copy, because cairo_matrix_invert() overwrites its argument. A singular transform
  // is ignored, as in scaleBy().
  cairo_matrix_t check = m;
  if (cairo_matrix_invert(&check) == CAIRO_STATUS_SUCCESS) cairo_transform(impl_->cr, &m);
}

AffineTransform GraphicsContext::ctm() const {
  cairo_matrix_t m, inv = impl_->base, r;
  cairo_get_matrix(impl_->cr, &m);
  cairo_matrix_invert(&inv);
  // Cairo's matrix is the caller's transform followed by the base; multiplying by the inverse of
  // the base leaves the caller's part. At scale 2, translate(10, 5) is held as (20, 10) and comes
  // back as (10, 5).
  cairo_matrix_multiply(&r, &m, &inv);
  return {r.xx, r.yx, r.xy, r.yy, r.x0, r.y0};
}

void GraphicsContext::setFillColor(const Color& c) {
  impl_->state().fill = c;
}
void GraphicsContext::setStrokeColor(const Color& c) {
  impl_->state().stroke = c;
}
void GraphicsContext::setLineWidth(double width) {
  cairo_set_line_width(impl_->cr, std::max(0.0, width));
}
void GraphicsContext::setLineCap(LineCap cap) {
  cairo_set_line_cap(impl_->cr, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                         : CAIRO_LINE_CAP_BUTT);
}
void GraphicsContext::setLineJoin(LineJoin join) {
  cairo_set_line_join(impl_->cr, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                 : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                           : CAIRO_LINE_JOIN_MITER);
}
void GraphicsContext::setMiterLimit(double limit) {
  cairo_set_miter_limit(impl_->cr, limit);
}
void GraphicsContext::setLineDash(double phase, const std::vector<double>& lengths) {
  // Cairo goes into an error state on a negative length or on lengths that are all zero. Those,
  // and an empty list, give a solid line instead.
  bool valid = std::any_of(lengths.begin(), lengths.end(), [](double v) { return v > 0; }) &&
               std::none_of(lengths.begin(), lengths.end(), [](double v) { return v < 0; });
  cairo_set_dash(impl_->cr, valid ? lengths.data() : nullptr, valid ? int(lengths.size()) : 0, phase);
}
void GraphicsContext::setAlpha(double alpha) {
  impl_->state().alpha = std::clamp(alpha, 0.0, 1.0);
}
void GraphicsContext::setBlendMode(BlendMode mode) {
  impl_->state().blend = mode;
}
void GraphicsContext::setShadow(Size offset, double blur, const Color& color) {
  auto& s = impl_->state();
  s.shadow = true, s.shadowOffset = offset, s.shadowBlur = std::max(0.0, blur), s.shadowColor = color;
}
void GraphicsContext::clearShadow() {
  impl_->state().shadow = false;
}
void GraphicsContext::setInterpolationQuality(InterpolationQuality q) {
  impl_->state().interpolation = q;
}
void GraphicsContext::setShouldAntialias(bool on) {
  cairo_set_antialias(impl_->cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void GraphicsContext::fillRect(const Rect& r) {
  fillPath(Path::rect(r));
}
void GraphicsContext::strokeRect(const Rect& r) {
  strokePath(Path::rect(r));
}
void GraphicsContext::fillEllipse(const Rect& r) {
  fillPath(Path::ellipse(r));
}
void GraphicsContext::strokeEllipse(const Rect& r) {
  strokePath(Path::ellipse(r));
}

// Does not go through composite(), so alpha, blend mode and shadow have no effect; the matrix and
// the clip still do. An opaque canvas is cleared to black, another to transparent.
void GraphicsContext::clearRect(const Rect& r) {
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
  cairo_set_operator(cr, impl_->opaque ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_CLEAR);
  cairo_set_source_rgba(cr, 0, 0, 0, impl_->opaque ? 1 : 0);
  cairo_fill(cr);
  cairo_restore(cr);
}

void GraphicsContext::fillPath(const Path& p) {
  Color fill = impl_->state().fill;
  // Serves twice: as the path to fill and as the bound that composite() clips to for unbounded
  // operators.
  auto shape = [&p](cairo_t* c) {
    cairo_set_fill_rule(c, p.usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    appendPath(c, p);
  };
  impl_->composite(
      [&](cairo_t* c) {
        shape(c);
        impl_->setSourceColor(c, fill);
        cairo_fill(c);
      },
      shape);
}

void GraphicsContext::strokePath(const Path& p) {
  Color stroke = impl_->state().stroke;
  cairo_t* cr = impl_->cr;
  // The line settings live in cr, but the callback may draw on the shadow layer's context, which
  // starts with cairo's defaults. They are read here and set again on whichever context is passed.
  double width = cairo_get_line_width(cr);
  cairo_line_cap_t cap = cairo_get_line_cap(cr);
  cairo_line_join_t join = cairo_get_line_join(cr);
  double miter = cairo_get_miter_limit(cr);
  int dashes = cairo_get_dash_count(cr);
  std::vector<double> dash(size_t(std::max(dashes, 0)));
  double phase = 0;
  if (dashes > 0) cairo_get_dash(cr, dash.data(), &phase);
  impl_->composite([&](cairo_t* c) {
    cairo_set_line_width(c, width);
    cairo_set_line_cap(c, cap);
    cairo_set_line_join(c, join);
    cairo_set_miter_limit(c, miter);
    cairo_set_dash(c, dash.data(), dashes, phase);
    appendPath(c, p);
    impl_->setSourceColor(c, stroke);
    cairo_stroke(c);
  });
}

// Intersects with the clip in force, so a clip can only shrink; restore() or reset() brings back a
// wider one.
void GraphicsContext::clipToPath(const Path& p) {
  cairo_t* cr = impl_->cr;
  cairo_new_path(cr);
  cairo_set_fill_rule(cr, p.usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  appendPath(cr, p);
  cairo_clip(cr);
}

void GraphicsContext::clipToRect(const Rect& r) {
  // Cut to the clip's bounds first: the same clip, and a path inside cairo's range however far
  // the rectangle reaches (the view of a very long web page).
  const Rect bounds = clipBoundingBox();
  // The margin of one unit keeps the cut edges outside the clip. With a clip from 0 to 100, a
  // rectangle from 0 to 1,000,000 is cut to end at 101.
  const double x0 = std::max(r.minX(), bounds.minX() - 1), y0 = std::max(r.minY(), bounds.minY() - 1);
  const double x1 = std::min(r.maxX(), bounds.maxX() + 1), y1 = std::min(r.maxY(), bounds.maxY() + 1);
  // A rectangle that misses the clip becomes one without area, which clips everything away.
  clipToPath(Path::rect(x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{r.x(), r.y(), 0, 0}));
}

// In the caller's current coordinates, so the same clip gives other numbers after a transform.
Rect GraphicsContext::clipBoundingBox() const {
  double x0, y0, x1, y1;
  cairo_clip_extents(impl_->cr, &x0, &y0, &x1, &y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Cairo's extend mode covers both sides or neither. Both flags use it directly, neither leaves the
// outside transparent, and a single flag needs the extra clip below.
void GraphicsContext::drawLinearGradient(const Gradient& g, Point start, Point end, bool before, bool after) {
  if (g.colors.empty()) return;
  cairo_pattern_t* pat = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
  addStops(pat, g);
  cairo_pattern_set_extend(pat, before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
  double dx = end.x - start.x, dy = end.y - start.y, len = std::hypot(dx, dy);
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  if (len > 0 && before != after) {
    // Only one side extends: cut the other off along the line through its end point.
    Rect clip = clipBoundingBox();
    // Longer than the distance from either end point to any corner of the clip, so the four-sided
    // region built from it covers all of the side that stays.
    double big = std::hypot(clip.width(), clip.height()) + std::hypot(clip.x() - start.x, clip.y() - start.y) + len;
    // The unit vector along the gradient and the one at right angles to it: from (0, 0) to (3, 4)
    // they are (0.6, 0.8) and (-0.8, 0.6).
    double ux = dx / len, uy = dy / len, px = -uy, py = ux;
    Point from = before ? end : start;  // the edge that is not extended
    double dir = before ? -1 : 1;       // the side that stays
    cairo_new_path(cr);
    cairo_move_to(cr, from.x + px * big, from.y + py * big);
    cairo_line_to(cr, from.x - px * big, from.y - py * big);
    cairo_line_to(cr, from.x - px * big + dir * ux * big, from.y - py * big + dir * uy * big);
    cairo_line_to(cr, from.x + px * big + dir * ux * big, from.y + py * big + dir * uy * big);
    cairo_close_path(cr);
    cairo_clip(cr);
  }
  // Paints the whole clip rather than a shape, so no bound is passed.
  impl_->composite([&](cairo_t* c) {
    cairo_set_source(c, pat);
    cairo_paint(c);
  });
  cairo_restore(cr);
  cairo_pattern_destroy(pat);
}

void GraphicsContext::drawRadialGradient(const Gradient& g, Point c0, double r0, Point c1, double r1, bool before,
                                         bool after) {
  if (g.colors.empty()) return;
  // Negative radii are raised to 0, since cairo expects none below it.
  cairo_pattern_t* pat = cairo_pattern_create_radial(c0.x, c0.y, std::max(0.0, r0), c1.x, c1.y, std::max(0.0, r1));
  addStops(pat, g);
  cairo_pattern_set_extend(pat, before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
  impl_->composite([&](cairo_t* c) {
    cairo_set_source(c, pat);
    cairo_paint(c);
  });
  cairo_pattern_destroy(pat);
}

void GraphicsContext::drawText(const AttributedString& text, const Rect& rect, const Font& defaultFont,
                               TextLayoutOptions options) {
  // A limit of zero or less is filled in from the rectangle. The text starts at the rectangle's
  // origin, and no clip is set here.
  if (options.maxSize.width <= 0) options.maxSize.width = rect.width();
  if (options.maxSize.height <= 0) options.maxSize.height = rect.height();
  // The current fill colour is handed over at drawing time and is not among the arguments that
  // look up the layout.
  cachedTextLayout(text, defaultFont, options)->draw(*this, rect.origin, impl_->state().fill);
}

void GraphicsContext::drawText(const AttributedString& text, Point at, const Font& defaultFont) {
  // Unbounded: lines end only at line breaks.
  cachedTextLayout(text, defaultFont, TextLayoutOptions{})->draw(*this, at, impl_->state().fill);
}

}  // namespace kit
