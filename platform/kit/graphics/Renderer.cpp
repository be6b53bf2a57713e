#include "kit/graphics/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <opencv2/imgproc.hpp>

#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/GraphicsContextCairo.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"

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

// The layer's own drawing and its sublayers, in its bounds space.
void drawLayerBody(const Layer& layer, GraphicsContext& g) {
  Rect b = layer.bounds();
  if (auto bg = layer.backgroundColor(); bg && bg->alpha > 0) {
    g.save();
    g.setFillColor(*bg);
    g.fillPath(boundsShape(layer));
    g.restore();
  }
  g.save();
  if (layer.masksToBounds()) g.clipToPath(boundsShape(layer));
  if (const auto& contents = layer.contents()) {
    g.save();
    g.drawImage(*contents, Renderer::contentRect(gravityMode(layer.contentsGravity()), contents->size(), b));
    g.restore();
  }
  if (View* view = layer.delegateView()) {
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
  if (layer.borderWidth() > 0 && layer.borderColor().alpha > 0) {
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
  bool hasShadow = layer.shadowOpacity() > 0 && shadow.alpha > 0;
  bool grouped = opacity < 1 || hasShadow || layer.mask();
  if (!grouped) {
    drawLayerBody(layer, g);
    g.restore();
    return;
  }
  // The layer alone, then masked, then composited with its alpha and shadow.
  auto& cx = g.impl();
  // What the layer draws stays in its bounds when it clips or has no sublayers: a smaller group.
  if (!hasShadow && (layer.masksToBounds() || layer.sublayers().empty())) g.clipToRect(b);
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
