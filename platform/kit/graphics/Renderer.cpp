#include "kit/graphics/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <optional>

#include <opencv2/imgproc.hpp>

#include "kit/gl/GLLayer.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/GraphicsContextCairo.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/LayerReach.h"
#include "kit/screens/NavigationBar.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/ShapeLayer.h"
#include "kit/views/View.h"
#include "kit/views/VisualEffectView.h"

namespace kit {
namespace {

ContentMode gravityMode(const std::string& g) {
  static const std::map<std::string, ContentMode> modes = {
      {"resize", ContentMode::ScaleToFill},
      {"resizeAspect", ContentMode::ScaleAspectFit},
      {"resizeAspectFill", ContentMode::ScaleAspectFill},
      {"center", ContentMode::Center},
      {"top", ContentMode::Top},
      {"bottom", ContentMode::Bottom},
      {"left", ContentMode::Left},
      {"right", ContentMode::Right},
      {"topLeft", ContentMode::TopLeft},
      {"topRight", ContentMode::TopRight},
      {"bottomLeft", ContentMode::BottomLeft},
      {"bottomRight", ContentMode::BottomRight},
  };
  auto it = modes.find(g);
  return it == modes.end() ? ContentMode::ScaleToFill : it->second;
}

Path boundsShape(const Layer& layer) {
  Rect b = layer.bounds();
  return layer.cornerRadius() > 0 ? Path::roundedRect(b, layer.cornerRadius()) : Path::rect(b);
}

void drawLayerTree(const Layer& layer, GraphicsContext& g, bool applyGeometry);

// The path of a shape layer that draws one.
const Path* shapeOf(const Layer& layer) {
  const auto* shape = dynamic_cast<const ShapeLayer*>(&layer);
  return shape && shape->path() && !shape->path()->isEmpty() ? &*shape->path() : nullptr;
}

// The part of a path between two fractions of its length, as lines (curves flattened).
Path portionOf(const Path& path, double from, double to) {
  struct Piece {
    Point a, b;
    bool starts;  // the first piece of a subpath
  };
  std::vector<Piece> pieces;
  Point current, start;
  bool fresh = true;
  for (const auto& e : path.elements()) {
    switch (e.kind) {
      case Path::Element::Kind::Move:
        current = start = e.points[0], fresh = true;
        break;
      case Path::Element::Kind::Line:
        pieces.push_back({current, e.points[0], fresh}), current = e.points[0], fresh = false;
        break;
      case Path::Element::Kind::Curve: {
        const Point p0 = current, c1 = e.points[0], c2 = e.points[1], p3 = e.points[2];
        constexpr int kSteps = 32;
        for (int i = 1; i <= kSteps; ++i) {
          const double t = double(i) / kSteps, u = 1 - t;
          const Point p{u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                        u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y};
          pieces.push_back({current, p, fresh}), current = p, fresh = false;
        }
        break;
      }
      case Path::Element::Kind::Close:
        if (current != start) pieces.push_back({current, start, fresh});
        current = start, fresh = true;
        break;
    }
  }
  double total = 0;
  for (const auto& p : pieces) total += std::hypot(p.b.x - p.a.x, p.b.y - p.a.y);
  Path out;
  if (total <= 0) return out;
  const double lo = std::clamp(from, 0.0, 1.0) * total, hi = std::clamp(to, 0.0, 1.0) * total;
  double at = 0;
  bool drawing = false;
  for (const auto& p : pieces) {
    const double len = std::hypot(p.b.x - p.a.x, p.b.y - p.a.y);
    const double s = std::max(lo, at), e = std::min(hi, at + len);
    if (p.starts) drawing = false;
    if (len > 0 && e > s) {
      auto point = [&](double d) {
        return Point{p.a.x + (p.b.x - p.a.x) * (d - at) / len, p.a.y + (p.b.y - p.a.y) * (d - at) / len};
      };
      if (!drawing) out.moveTo(point(s));
      out.addLineTo(point(e));
      drawing = e >= at + len;
    } else {
      drawing = false;
    }
    at += len;
  }
  return out;
}

// A shape layer's path: filled by its rule, then stroked over its portion.
void drawShape(const ShapeLayer& shape, GraphicsContext& g) {
  Path path = *shape.path();
  if (auto fill = shape.fillColor(); fill && fill->alpha > 0) {
    path.usesEvenOddFillRule = shape.fillRule() == "even-odd";
    g.save();
    g.setFillColor(*fill);
    g.fillPath(path);
    g.restore();
  }
  auto stroke = shape.strokeColor();
  if (!stroke || stroke->alpha <= 0 || shape.lineWidth() <= 0 || shape.strokeEnd() <= shape.strokeStart()) return;
  g.save();
  g.setStrokeColor(*stroke);
  g.setLineWidth(shape.lineWidth());
  g.setLineCap(shape.lineCap() == "round"    ? LineCap::Round
               : shape.lineCap() == "square" ? LineCap::Square
                                             : LineCap::Butt);
  g.setLineJoin(shape.lineJoin() == "round"   ? LineJoin::Round
                : shape.lineJoin() == "bevel" ? LineJoin::Bevel
                                              : LineJoin::Miter);
  g.setMiterLimit(shape.miterLimit());
  g.setLineDash(shape.lineDashPhase(), shape.lineDashPattern());
  const bool whole = shape.strokeStart() <= 0 && shape.strokeEnd() >= 1;
  g.strokePath(whole ? path : portionOf(path, shape.strokeStart(), shape.strokeEnd()));
  g.restore();
}

// Whether all the layer draws is its background: no contents, drawing of its view, border or
// visible sublayer over it.
bool fillsBackgroundOnly(const Layer& layer) {
  if (!layer.backgroundColor() || layer.contents() || layer.borderWidth() > 0 || shapeOf(layer)) return false;
  if (const auto* gl = dynamic_cast<const GLLayer*>(&layer); gl && gl->lastFrame()) return false;
  if (layer.delegateView() && layer.delegateView()->drawsContent()) return false;
  return std::all_of(layer.sublayers().begin(), layer.sublayers().end(),
                     [](const auto& s) { return s->isHidden() || s->opacity() <= 0; });
}

// The canvas's pixels that a box in user space touches (one pixel more on each side for
// antialiasing), in device space.
Box devicePixels(cairo_t* cr, const Box& box) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return box.through(m).pixelsAround();
}

Box deviceClip(cairo_t* cr) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  Box clip;
  cairo_clip_extents(cr, &clip.x0, &clip.y0, &clip.x1, &clip.y1);
  cairo_restore(cr);
  return clip;
}

// Whether drawing within the box (user space) can change a pixel inside the clip.
bool meetsClip(cairo_t* cr, const Box& box) {
  Box d = devicePixels(cr, box), clip = deviceClip(cr);
  return d.x0 < clip.x1 && clip.x0 < d.x1 && d.y0 < clip.y1 && clip.y0 < d.y1;
}

// Narrows the clip to boxes in device space (joined; the winding rule, so boxes that overlap
// count once). Each box is first cut to the clip, which changes nothing drawn but keeps the path
// inside cairo's range however far a box reaches (a very long web page).
void clipToDeviceBoxes(cairo_t* cr, const Box* boxes, size_t count) {
  const Box clip = deviceClip(cr);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  for (size_t i = 0; i < count; ++i) {
    const double x0 = std::max(boxes[i].x0, clip.x0 - 1), y0 = std::max(boxes[i].y0, clip.y0 - 1);
    const double x1 = std::min(boxes[i].x1, clip.x1 + 1), y1 = std::min(boxes[i].y1, clip.y1 + 1);
    if (x1 > x0 && y1 > y0) cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  }
  const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
  cairo_set_fill_rule(cr, rule);
  cairo_set_matrix(cr, &m);
}

// Narrows the clip to whole device pixels around the box: what is drawn inside stays exactly as
// it was, and a group pushed now spans only those pixels.
void clipToPixelsAround(cairo_t* cr, const Box& box) {
  Box d = devicePixels(cr, box);
  clipToDeviceBoxes(cr, &d, 1);
}

std::atomic<bool> gSkipsCovered{true};
std::atomic<uint64_t> gCovered{0};

// What of the layer's background is filled: all of it but what its sublayers replace.
BackgroundShows backgroundFilled(const Layer& layer, GraphicsContext& g) {
  const auto& state = g.impl().state();
  if (!gSkipsCovered || state.alpha < 1 || state.blend != BlendMode::Normal || state.shadow) return {};
  BackgroundShows shows = backgroundShows(layer, g.impl().cr);
  if (shows.kind != BackgroundShows::All) ++gCovered;
  return shows;
}

// The box round the pixels of a frame that are not transparent black (empty when there are none).
cv::Rect inkOf(const cv::Mat& frame) {
  int top = -1, bottom = -1, left = frame.cols, right = -1;
  for (int y = 0; y < frame.rows; ++y) {
    const auto* row = frame.ptr<uint32_t>(y);
    uint32_t any = 0;
    for (int x = 0; x < frame.cols; ++x) any |= row[x];
    if (!any) continue;
    if (top < 0) top = y;
    bottom = y;
    int x0 = 0, x1 = frame.cols - 1;
    while (!row[x0]) ++x0;
    while (!row[x1]) --x1;
    left = std::min(left, x0), right = std::max(right, x1);
  }
  return top < 0 ? cv::Rect() : cv::Rect(left, top, right - left + 1, bottom - top + 1);
}

// A GL frame as it is drawn: its pixels, turned a quarter where it lands turned (clockwise or
// not), and the box round what it shows, kept for the last frame: a frame is drawn once for every
// box of the screen drawn again.
struct ShownFrame {
  const cv::Mat* pixels = nullptr;
  cv::Rect ink;
};
ShownFrame shownFrame(const cv::Mat& pixels, int turn) {  // turn: 0 none, 1 clockwise, -1 the other way
  thread_local struct {
    const uchar* data = nullptr;
    int turn = -2;
    cv::Mat turned, held;
    cv::Rect ink;
  } kept;
  if (kept.data != pixels.data || kept.turn != turn || kept.held.u != pixels.u) {
    if (turn) turnQuarter(pixels, kept.turned, turn > 0);
    kept.data = pixels.data, kept.turn = turn, kept.held = pixels;
    kept.ink = inkOf(turn ? kept.turned : pixels);
  }
  return {turn ? &kept.turned : &kept.held, kept.ink};
}

// A GL layer's last presented frame over its bounds. The framebuffer holds premultiplied colour,
// as a GL layer is composited, so its pixels are cairo's own: they are read in place. A frame that
// lands turned a quarter (a GL view turned to the portrait screen) is turned first and drawn
// straight, which cairo does many times faster than sampling it turned. Drawn over what is below,
// only the whole device pixels round what the frame shows are drawn: beyond them its bilinear
// samples are transparent black, which leaves the pixels as they are.
void drawGLFrame(const Layer& layer, GraphicsContext& g) {
  const auto* gl = dynamic_cast<const GLLayer*>(&layer);
  const ImagePtr frame = gl ? gl->lastFrame() : nullptr;
  const Rect b = layer.bounds();
  if (!frame || frame->isEmpty() || b.isEmpty()) return;
  const cv::Mat& pixels = matOf(*frame);
  if (pixels.type() != CV_8UC4 || pixels.empty()) return;
  cairo_t* cr = g.impl().cr;
  cairo_save(cr);
  cairo_rectangle(cr, b.x(), b.y(), b.width(), b.height());
  cairo_clip(cr);
  cairo_translate(cr, b.x(), b.y());
  cairo_scale(cr, b.width() / pixels.cols, b.height() / pixels.rows);
  // The frame's pixels to the device.
  cairo_matrix_t p;
  cairo_get_matrix(cr, &p);
  int turn = 0;
  if (std::abs(p.xx) < 1e-9 && std::abs(p.yy) < 1e-9 && p.xy * p.yx < 0) {
    // x on the device follows the frame's rows, y its columns: turned clockwise when the rows run
    // right to left.
    turn = p.xy < 0 ? 1 : -1;
  }
  const ShownFrame shown = shownFrame(pixels, turn);
  if (turn) {
    double x0 = 0, y0 = 0, x1 = pixels.cols, y1 = pixels.rows;
    cairo_matrix_transform_point(&p, &x0, &y0);
    cairo_matrix_transform_point(&p, &x1, &y1);
    cairo_identity_matrix(cr);
    cairo_translate(cr, std::min(x0, x1), std::min(y0, y1));
    cairo_scale(cr, std::abs(x1 - x0) / shown.pixels->cols, std::abs(y1 - y0) / shown.pixels->rows);
  }
  const bool over = cairo_get_operator(cr) == CAIRO_OPERATOR_OVER;
  if (over && shown.ink.empty()) {
    cairo_restore(cr);
    return;
  }
  if (over) {
    // The box two frame pixels wider all round (bilinear samples reach one), on whole device pixels.
    double x0 = shown.ink.x - 2, y0 = shown.ink.y - 2, x1 = shown.ink.br().x + 2, y1 = shown.ink.br().y + 2;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_identity_matrix(cr);
    const double l = std::floor(std::min(x0, x1)), t = std::floor(std::min(y0, y1));
    cairo_rectangle(cr, l, t, std::ceil(std::max(x0, x1)) - l, std::ceil(std::max(y0, y1)) - t);
    cairo_clip(cr);
    cairo_set_matrix(cr, &m);
  }
  const cv::Mat& drawn = *shown.pixels;
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(drawn.data, CAIRO_FORMAT_ARGB32, drawn.cols, drawn.rows, int(drawn.step));
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, std::clamp(g.impl().state().alpha, 0.0, 1.0));
  }
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

// The background of a translucent navigation bar (the bar's first view, up behind the status bar)
// frosts what lies behind it, as the platform's bar blurs it: content scrolled under the bar shows
// as a soft wash of its colours through the bar's tint, never as a faint sharp copy of itself. So
// does a visual effect view, whose blur its tint stands for.
bool frostsBehind(const Layer& layer) {
  View* view = layer.delegateView();
  if (!view) return false;
  if (const auto* effect = dynamic_cast<const VisualEffectView*>(view)) {
    const auto tint = effect->tintColor();
    return tint && tint->alpha < 1;
  }
  auto super = view->superview();
  const auto* bar = dynamic_cast<const NavigationBar*>(super.get());
  if (!bar || !bar->isTranslucent() || bar->backgroundImage()) return false;
  // An opaque tint hides what is behind anyway.
  if (const auto bg = layer.backgroundColor(); !bg || bg->alpha >= 1) return false;
  const auto& views = super->subviews();
  return !views.empty() && views.front().get() == view;
}

constexpr double kFrostRadius = 12;  // points

// Blurs the canvas's pixels under the layer's bounds (within the clip), as much as `share` of them
// (a layer fading in frosts as much as it shows). Only when the layer is drawn onto the canvas
// itself: inside a group (a screen moving) nothing behind is at hand.
void frostBehind(const Layer& layer, GraphicsContext& g, double share = 1) {
  auto& cx = g.impl();
  if (cairo_get_group_target(cx.cr) != cx.surface || cx.pixels.empty()) return;
  const Box canvas{0, 0, double(cx.pixels.cols), double(cx.pixels.rows)};
  const Box d = devicePixels(cx.cr, Box::of(layer.bounds())).meet(deviceClip(cx.cr)).meet(canvas);
  const int x0 = int(std::floor(d.x0)), y0 = int(std::floor(d.y0));
  const int x1 = int(std::ceil(d.x1)), y1 = int(std::ceil(d.y1));
  if (x1 - x0 < 2 || y1 - y0 < 2) return;
  cairo_matrix_t m;
  cairo_get_matrix(cx.cr, &m);
  const double scale = std::max(1.0, std::hypot(m.xx, m.yx));
  const int k = 2 * int(std::lround(kFrostRadius * scale / 2)) + 1;
  cairo_surface_flush(cx.surface);
  cv::Mat region = cx.pixels(cv::Rect(x0, y0, x1 - x0, y1 - y0));
  const cv::Mat sharp = share < 1 ? region.clone() : cv::Mat();
  // Three box passes come close to a gaussian.
  for (int pass = 0; pass < 3; ++pass) cv::blur(region, region, {k, k}, {-1, -1}, cv::BORDER_REPLICATE);
  if (share < 1) cv::addWeighted(region, std::max(0.0, share), sharp, 1 - std::max(0.0, share), 0, region);
  cairo_surface_mark_dirty(cx.surface);
}

// The layer's own drawing and its sublayers, in its bounds space. Its own drawing is skipped when
// it lies outside the clip.
void drawLayerBody(const Layer& layer, GraphicsContext& g) {
  Rect b = layer.bounds();
  auto own = ownExtent(layer);
  const bool drawsOwn = !own || meetsClip(g.impl().cr, *own);
  if (!drawsOwn && layer.masksToBounds()) return;  // its sublayers are clipped to it: nothing shows
  if (drawsOwn && frostsBehind(layer)) frostBehind(layer, g);
  if (auto bg = layer.backgroundColor(); drawsOwn && bg && bg->alpha > 0) {
    const BackgroundShows shows = backgroundFilled(layer, g);
    if (shows.kind != BackgroundShows::None) {
      g.save();
      if (shows.kind == BackgroundShows::Parts) clipToDeviceBoxes(g.impl().cr, shows.parts.data(), shows.parts.size());
      g.setFillColor(*bg);
      g.fillPath(boundsShape(layer));
      g.restore();
    }
  }
  g.save();
  if (layer.masksToBounds()) g.clipToPath(boundsShape(layer));
  if (const auto& contents = layer.contents(); drawsOwn && contents) {
    g.save();
    g.drawImage(*contents, Renderer::contentRect(gravityMode(layer.contentsGravity()), contents->size(), b));
    g.restore();
  }
  if (drawsOwn) drawGLFrame(layer, g);
  if (const auto* shape = dynamic_cast<const ShapeLayer*>(&layer); drawsOwn && shape && shapeOf(layer))
    drawShape(*shape, g);
  if (View* view = layer.delegateView(); drawsOwn && view) {
    if (view->drawsContent()) {
      g.save();
      g.clipToRect(b);
      GraphicsContext::push(g);
      view->drawRect(b);
      GraphicsContext::pop();
      g.restore();
    }
    layer.delegateView()->layer()->clearNeedsDisplay();
  }
  if (!layer.sublayers().empty()) {
    g.save();
    if (!layer.sublayerTransform().isIdentity()) {
      double ax = b.x() + layer.anchorPoint().x * b.width(), ay = b.y() + layer.anchorPoint().y * b.height();
      g.translate(ax, ay);
      g.concat(layer.sublayerTransform().affine());
      g.translate(-ax, -ay);
    }
    std::vector<const Layer*> order;
    for (const auto& s : layer.sublayers()) order.push_back(s.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const Layer* a, const Layer* c) { return a->zPosition() < c->zPosition(); });
    for (const Layer* s : order) drawLayerTree(*s, g, true);
    g.restore();
  }
  g.restore();
  if (drawsOwn && layer.borderWidth() > 0 && layer.borderColor().alpha > 0) {
    double w = layer.borderWidth();
    g.save();
    g.setStrokeColor(layer.borderColor());
    g.setLineWidth(w);
    Rect inner = b.insetBy(w / 2, w / 2);
    g.strokePath(layer.cornerRadius() > 0 ? Path::roundedRect(inner, std::max(0.0, layer.cornerRadius() - w / 2))
                                          : Path::rect(inner));
    g.restore();
  }
}

// A layer whose transform has depth or perspective: drawn flat on its own canvas, then warped
// onto the canvas through the projection of its four corners.
void drawProjected(const Layer& layer, GraphicsContext& g) {
  Rect b = layer.bounds();
  if (b.isEmpty()) return;
  auto& cx = g.impl();
  cairo_matrix_t toDevice;
  cairo_get_matrix(cx.cr, &toDevice);
  // Drawn flat at about the canvas's density where the layer lands.
  double k = std::clamp(std::sqrt(std::abs(toDevice.xx * toDevice.yy - toDevice.xy * toDevice.yx)), 0.25, 8.0);
  GraphicsContext flat(b.size, false, k);
  drawLayerTree(layer, flat, false);
  const cv::Mat& src = flat.impl().pixels;
  cairo_surface_flush(flat.impl().surface);

  const Transform3D& m = layer.transform();
  Point a{layer.anchorPoint().x * b.width(), layer.anchorPoint().y * b.height()};
  std::vector<cv::Point2f> from, to;
  for (auto [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
    double x = u * b.width() - a.x, y = v * b.height() - a.y;
    double X = x * m.m11 + y * m.m21 + m.m41, Y = x * m.m12 + y * m.m22 + m.m42;
    double W = x * m.m14 + y * m.m24 + m.m44;
    if (W <= 1e-6) return;  // behind the eye: nothing to draw
    double px = X / W + layer.position().x, py = Y / W + layer.position().y;
    cairo_matrix_transform_point(&toDevice, &px, &py);
    from.emplace_back(float(u * src.cols), float(v * src.rows));
    to.emplace_back(float(px), float(py));
  }
  cv::Mat warped(cx.pixels.size(), CV_8UC4, cv::Scalar::all(0));
  cv::warpPerspective(src, warped, cv::getPerspectiveTransform(from, to), warped.size(), cv::INTER_LINEAR,
                      cv::BORDER_CONSTANT, cv::Scalar::all(0));
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(warped.data, CAIRO_FORMAT_ARGB32, warped.cols, warped.rows, int(warped.step));
  cairo_save(cx.cr);
  cairo_identity_matrix(cx.cr);
  cairo_set_source_surface(cx.cr, surface, 0, 0);
  cairo_paint(cx.cr);
  cairo_restore(cx.cr);
  cairo_surface_destroy(surface);
}

void drawLayerTree(const Layer& layer, GraphicsContext& g, bool applyGeometry) {
  if (layer.isHidden() || layer.opacity() <= 0) return;
  if (applyGeometry && !layer.transform().isAffine()) return drawProjected(layer, g);
  g.save();
  Rect b = layer.bounds();
  if (applyGeometry) {
    g.translate(layer.position().x, layer.position().y);
    g.concat(layer.affineTransform());
    g.translate(-layer.anchorPoint().x * b.width(), -layer.anchorPoint().y * b.height());
  }
  g.translate(-b.x(), -b.y());

  double opacity = std::min(1.0, layer.opacity());
  Color shadow = layer.shadowColor();
  const bool hasShadow = castsShadow(layer);
  bool grouped = opacity < 1 || hasShadow || layer.mask();
  if (!grouped) {
    drawLayerBody(layer, g);
    g.restore();
    return;
  }
  // Only a background to fill, nothing over it: filled with the layer's alpha, no group needed.
  if (!hasShadow && !layer.mask() && fillsBackgroundOnly(layer)) {
    if (meetsClip(g.impl().cr, Box::of(b))) {
      g.setFillColor(layer.backgroundColor()->withAlpha(layer.backgroundColor()->alpha * opacity));
      g.fillPath(boundsShape(layer));
    }
    if (View* view = layer.delegateView()) view->layer()->clearNeedsDisplay();
    g.restore();
    return;
  }
  // The layer alone, then masked, then composited with its alpha and shadow.
  auto& cx = g.impl();
  if (!hasShadow) {
    // The group spans only the pixels that the layer and its sublayers can reach within the clip;
    // none when they lie outside it.
    if (auto extent = treeExtent(layer)) {
      if (!meetsClip(cx.cr, *extent)) {
        g.restore();
        return;
      }
      clipToPixelsAround(cx.cr, *extent);
    }
    // What the layer draws stays in its bounds when it clips or has no sublayers (a shape's path
    // reaches where it goes).
    if (layer.masksToBounds() || (layer.sublayers().empty() && !shapeOf(layer))) g.clipToRect(b);
  }
  // A frosting layer that fades frosts what is behind it before its group hides the canvas, as
  // much as it shows.
  if (!hasShadow && !layer.mask() && frostsBehind(layer) && meetsClip(cx.cr, Box::of(b)))
    frostBehind(layer, g, opacity);
  cairo_push_group(cx.cr);
  drawLayerBody(layer, g);
  cairo_pattern_t* body = cairo_pop_group(cx.cr);
  if (const auto& mask = layer.mask()) {
    cairo_push_group(cx.cr);
    drawLayerTree(*mask, g, true);
    cairo_pattern_t* alpha = cairo_pop_group(cx.cr);
    cairo_push_group(cx.cr);
    cairo_set_source(cx.cr, body);
    cairo_mask(cx.cr, alpha);
    cairo_pattern_destroy(body);
    cairo_pattern_destroy(alpha);
    body = cairo_pop_group(cx.cr);
  }
  if (!hasShadow) {
    cairo_set_source(cx.cr, body);
    cairo_paint_with_alpha(cx.cr, opacity);
    cairo_pattern_destroy(body);
    g.restore();
    return;
  }
  g.save();
  g.setAlpha(opacity);
  {
    g.setShadow(layer.shadowOffset(), layer.shadowRadius(),
                shadow.withAlpha(shadow.alpha * std::min(1.0, layer.shadowOpacity())));
    if (const auto& path = layer.shadowPath()) {
      // The shadow of the given shape, whatever the layer draws.
      cx.drawShadow([&path](cairo_t* c) {
        appendPath(c, *path);
        cairo_set_source_rgba(c, 0, 0, 0, 1);
        cairo_fill(c);
      });
      g.clearShadow();
    }
  }
  cx.composite([body](cairo_t* c) {
    cairo_set_source(c, body);
    cairo_paint(c);
  });
  g.restore();
  cairo_pattern_destroy(body);
  g.restore();
}

}  // namespace

bool castsShadow(const Layer& layer) {
  return layer.shadowOpacity() > 0 && layer.shadowColor().alpha > 0;
}

Box Box::through(const cairo_matrix_t& m) const {
  Box out;
  bool first = true;
  for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
    cairo_matrix_transform_point(&m, &x, &y);
    Box p{x, y, x, y};
    if (first) {
      out = p, first = false;
    } else {
      out.add(p);
    }
  }
  return out;
}

Box Box::pixelsAround() const {
  return {std::floor(x0) - 1, std::floor(y0) - 1, std::ceil(x1) + 1, std::ceil(y1) + 1};
}

std::optional<Box> ownExtent(const Layer& layer) {
  if (castsShadow(layer)) return std::nullopt;
  Rect b = layer.bounds();
  Box box = Box::of(b);
  if (const auto& contents = layer.contents(); contents && !layer.masksToBounds())
    box.add(Box::of(Renderer::contentRect(gravityMode(layer.contentsGravity()), contents->size(), b)));
  if (layer.borderWidth() > 0) {
    double w = layer.borderWidth();
    box.add({b.minX() - w, b.minY() - w, b.maxX() + w, b.maxY() + w});
  }
  if (const Path* path = shapeOf(layer)) {
    // The stroke reaches out by half its width, a mitred corner by up to the miter limit.
    const auto& shape = static_cast<const ShapeLayer&>(layer);
    const double w = shape.strokeColor() ? shape.lineWidth() / 2 * std::max(1.0, shape.miterLimit()) : 0;
    Rect r = path->boundingBox();
    box.add({r.minX() - w, r.minY() - w, r.maxX() + w, r.maxY() + w});
  }
  return box;
}

cairo_matrix_t sublayerToSuper(const Layer& super, const Layer& sub) {
  cairo_matrix_t m;
  cairo_matrix_init_identity(&m);
  auto concat = [&m](const AffineTransform& t) {
    cairo_matrix_t c, r;
    cairo_matrix_init(&c, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_matrix_t check = c;
    if (cairo_matrix_invert(&check) != CAIRO_STATUS_SUCCESS) return;
    cairo_matrix_multiply(&r, &c, &m);
    m = r;
  };
  Rect pb = super.bounds();
  if (!super.sublayerTransform().isIdentity()) {
    double ax = pb.x() + super.anchorPoint().x * pb.width(), ay = pb.y() + super.anchorPoint().y * pb.height();
    cairo_matrix_translate(&m, ax, ay);
    concat(super.sublayerTransform().affine());
    cairo_matrix_translate(&m, -ax, -ay);
  }
  Rect b = sub.bounds();
  cairo_matrix_translate(&m, sub.position().x, sub.position().y);
  concat(sub.affineTransform());
  cairo_matrix_translate(&m, -sub.anchorPoint().x * b.width() - b.x(), -sub.anchorPoint().y * b.height() - b.y());
  return m;
}

std::optional<Box> treeExtent(const Layer& layer) {
  auto box = ownExtent(layer);
  if (!box || layer.masksToBounds()) return box;
  for (const auto& s : layer.sublayers()) {
    if (s->isHidden() || s->opacity() <= 0) continue;
    if (!s->transform().isAffine()) return std::nullopt;
    auto e = treeExtent(*s);
    if (!e) return std::nullopt;
    box->add(e->through(sublayerToSuper(layer, *s)));
  }
  return box;
}

Rect Renderer::contentRect(ContentMode mode, Size content, const Rect& b) {
  double w = content.width, h = content.height;
  switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
      return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      if (w <= 0 || h <= 0) return b;
      double sx = b.width() / w, sy = b.height() / h;
      double k = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      return {b.midX() - w * k / 2, b.midY() - h * k / 2, w * k, h * k};
    }
    case ContentMode::Center:
      return {b.midX() - w / 2, b.midY() - h / 2, w, h};
    case ContentMode::Top:
      return {b.midX() - w / 2, b.minY(), w, h};
    case ContentMode::Bottom:
      return {b.midX() - w / 2, b.maxY() - h, w, h};
    case ContentMode::Left:
      return {b.minX(), b.midY() - h / 2, w, h};
    case ContentMode::Right:
      return {b.maxX() - w, b.midY() - h / 2, w, h};
    case ContentMode::TopLeft:
      return {b.minX(), b.minY(), w, h};
    case ContentMode::TopRight:
      return {b.maxX() - w, b.minY(), w, h};
    case ContentMode::BottomLeft:
      return {b.minX(), b.maxY() - h, w, h};
    case ContentMode::BottomRight:
      return {b.maxX() - w, b.maxY() - h, w, h};
  }
  return b;
}

uint64_t Renderer::coveredBackgrounds() {
  return gCovered;
}

void Renderer::setSkipsCoveredBackgroundsForTests(bool skips) {
  gSkipsCovered = skips;
}

void Renderer::renderLayer(const Layer& layer, GraphicsContext& context) {
  drawLayerTree(layer, context, false);
}

ImagePtr Renderer::render(const Layer& layer, double scale, bool opaque) {
  if (scale <= 0) scale = Screen::main().scale();
  GraphicsContext g(layer.bounds().size, opaque, scale);
  renderLayer(layer, g);
  return g.makeImage();
}

ImagePtr Renderer::render(View& view, double scale, bool opaque) {
  view.layoutIfNeeded();
  return render(*view.layer(), scale, opaque);
}

void Renderer::drawViewHierarchy(View& view, GraphicsContext& context, const Rect& rect) {
  view.layoutIfNeeded();
  Rect b = view.bounds();
  if (b.isEmpty() || rect.isEmpty()) return;
  context.save();
  context.translate(rect.x(), rect.y());
  context.scaleBy(rect.width() / b.width(), rect.height() / b.height());
  renderLayer(*view.layer(), context);
  context.restore();
}

bool Renderer::writePNG(View& view, double scale, const std::string& path) {
  auto image = render(view, scale);
  return image && kit::writePNG(*image, path);
}

}  // namespace kit
