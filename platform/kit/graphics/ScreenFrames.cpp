#include "kit/graphics/ScreenFrames.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/core/Changes.h"
#include "kit/gl/GLLayer.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/GraphicsContextCairo.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/LayerReach.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/StatusBar.h"
#include "kit/system/Device.h"
#include "kit/text/TextLayoutCache.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace kit {
namespace {

// Past this share of the screen a frame is drawn whole.
constexpr double kWholeShare = 0.6;

struct Hash {
  uint64_t h = 1469598103934665603ULL;
  void add(uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }
  void add(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    add(u);
  }
  void add(const void* p) { add(uint64_t(reinterpret_cast<uintptr_t>(p))); }
  void add(bool b) { add(uint64_t(b)); }
  void add(Point p) { add(p.x), add(p.y); }
  void add(Size s) { add(s.width), add(s.height); }
  void add(const Color& c) { add(c.red), add(c.green), add(c.blue), add(c.alpha); }
  void add(const Transform3D& t) {
    for (double v : {t.m11, t.m12, t.m13, t.m14, t.m21, t.m22, t.m23, t.m24, t.m31, t.m32, t.m33, t.m34, t.m41, t.m42,
                     t.m43, t.m44})
      add(v);
  }
};

// Everything of a layer that its own drawing and the placing of its sublayers read, except its
// bounds' origin (which a scroll moves) and which sublayers it has: two equal signatures draw the
// same.
uint64_t signature(const Layer& l) {
  Hash h;
  h.add(l.bounds().size), h.add(l.position()), h.add(l.anchorPoint()), h.add(l.zPosition());
  h.add(l.transform()), h.add(l.sublayerTransform());
  h.add(l.isHidden()), h.add(l.opacity());
  h.add(l.backgroundColor().has_value());
  if (l.backgroundColor()) h.add(*l.backgroundColor());
  h.add(l.cornerRadius()), h.add(l.borderWidth()), h.add(l.borderColor()), h.add(l.masksToBounds());
  h.add(l.shadowColor()), h.add(l.shadowOpacity()), h.add(l.shadowOffset()), h.add(l.shadowRadius());
  h.add(l.shadowPath().has_value());
  if (l.shadowPath()) {
    for (const auto& e : l.shadowPath()->elements()) {
      h.add(uint64_t(e.kind));
      for (const Point& p : e.points) h.add(p);
    }
  }
  h.add(l.contents().get()), h.add(uint64_t(std::hash<std::string>{}(l.contentsGravity()))), h.add(l.contentsScale());
  h.add(l.mask().get());
  if (l.mask()) h.add(signature(*l.mask())), h.add(l.mask()->bounds().origin);
  h.add(static_cast<const void*>(l.delegateView()));
  return h.h;
}

struct Record {
  std::weak_ptr<const Layer> layer;
  uint64_t signature = 0;
  Point origin;
  std::vector<const Layer*> sublayers;
  Box own, tree;  // device pixels, within the clip
  // For a scrolled layer that draws no background of its own: what it shows through.
  bool drawsNothing = false;  // no background, contents, border, shadow or drawing of its own
  std::optional<Box> solid;   // the device box it fills with one opaque colour, if it does
  int paintFirst = 0, paintLast = 0;
};
using Records = std::unordered_map<const Layer*, Record>;

// Whether the sublayers that were there before and are there now keep their order: added ones
// are drawn where they are and removed ones where they were, the layer itself need not be.
bool keepsOrder(const std::vector<const Layer*>& before, const std::vector<const Layer*>& now) {
  std::unordered_map<const Layer*, size_t> at;
  for (size_t i = 0; i < now.size(); ++i) at[now[i]] = i;
  size_t last = 0;
  bool first = true;
  for (const Layer* l : before) {
    auto it = at.find(l);
    if (it == at.end()) continue;
    if (!first && it->second < last) return false;
    last = it->second, first = false;
  }
  return true;
}

// Pixels of a scrolled layer moved rather than drawn again.
struct Move {
  const Layer* layer = nullptr;
  double dx = 0, dy = 0;  // device pixels
  Box inner;              // the whole pixels it covers
  Box outer;              // with the pixels it covers in part
  int paintLast = 0;
};

struct Walk {
  const Records& prev;
  Records next;
  std::vector<Box> damage;
  std::vector<std::shared_ptr<Layer>> needingDisplay;
  std::optional<Move> move;
  bool unsupported = false;
  int paint = 0;

  struct Context {
    cairo_matrix_t m;
    Box clip;            // whole pixels, with those the clip covers in part
    Box exactClip;       // the clip itself
    bool plain = true;   // no group, mask, border or rounded clip of a superlayer over it
    bool moved = false;  // inside the moved layer: its kept pixels moved with it
  };

  Box shift(const Box& b, const Context& c) const { return c.moved ? b.moved(move->dx, move->dy) : b; }

  static bool drawsNothing(const Layer& l) {
    const auto* gl = dynamic_cast<const GLLayer*>(&l);
    return (!l.backgroundColor() || l.backgroundColor()->alpha <= 0) && !l.contents() && !(gl && gl->lastFrame()) &&
           (!l.delegateView() || !l.delegateView()->drawsContent()) && l.borderWidth() <= 0 && !castsShadow(l);
  }

  // The box a layer fills with one opaque colour and nothing else, in device pixels.
  static std::optional<Box> solidBox(const Layer& l, const Context& c) {
    if (!c.plain || l.opacity() < 1 || l.mask() || castsShadow(l) || l.cornerRadius() > 0 || l.borderWidth() > 0)
      return std::nullopt;
    if (!l.backgroundColor() || l.backgroundColor()->alpha < 1 || l.contents()) return std::nullopt;
    if (const auto* gl = dynamic_cast<const GLLayer*>(&l); gl && gl->lastFrame()) return std::nullopt;
    if (l.delegateView() && l.delegateView()->drawsContent()) return std::nullopt;
    if (c.m.xy != 0 || c.m.yx != 0) return std::nullopt;
    return Box::of(l.bounds()).through(c.m).meet(c.exactClip);
  }

  // Whether what shows through a layer without a background of its own is one colour over the
  // box: the last layer drawn before it there fills the box with one colour, and nothing drawn
  // after that one and before it draws anything there.
  bool plainBackdrop(const Box& box, int before) const {
    const Record* cover = nullptr;
    for (const auto& [layer, r] : next) {
      if (r.paintFirst >= before || !r.own.overlaps(box)) continue;
      if (r.solid && r.solid->x0 <= box.x0 && r.solid->y0 <= box.y0 && r.solid->x1 >= box.x1 && r.solid->y1 >= box.y1 &&
          (!cover || r.paintFirst > cover->paintFirst))
        cover = &r;
    }
    if (!cover) return false;
    for (const auto& [layer, r] : next) {
      if (r.paintFirst <= cover->paintFirst || r.paintFirst >= before || !r.own.overlaps(box)) continue;
      if (!r.drawsNothing) return false;
    }
    return true;
  }

  bool canMove(const Layer& l, const Record& before, const Context& c, int paintFirst, double* dx, double* dy) const {
    if (move || c.moved || !c.plain || !l.masksToBounds() || l.opacity() < 1 || l.mask() || castsShadow(l))
      return false;
    if (l.cornerRadius() > 0 || l.borderWidth() > 0) return false;
    if (l.contents() || (l.delegateView() && l.delegateView()->drawsContent())) return false;
    if (c.m.xy != 0 || c.m.yx != 0 || c.m.xx <= 0 || c.m.yy <= 0) return false;
    bool opaque = l.backgroundColor() && l.backgroundColor()->alpha >= 1;
    Box whole = Box::of(l.bounds()).through(c.m).meet(c.exactClip);
    Box inner{std::ceil(whole.x0), std::ceil(whole.y0), std::floor(whole.x1), std::floor(whole.y1)};
    if (!opaque && !(drawsNothing(l) && plainBackdrop(inner, paintFirst))) return false;
    *dx = (before.origin.x - l.bounds().x()) * c.m.xx;
    *dy = (before.origin.y - l.bounds().y()) * c.m.yy;
    return std::abs(*dx - std::round(*dx)) < 1e-6 && std::abs(*dy - std::round(*dy)) < 1e-6;
  }

  // The layer's own reach in its bounds space, a shadow's included.
  static Box ownReach(const Layer& l) {
    if (auto own = ownExtent(l)) return *own;
    Box b = Box::of(l.bounds());
    Box shadow = l.shadowPath() ? Box::of(l.shadowPath()->boundingBox()) : b;
    double reach = 2 * std::abs(l.shadowRadius()) + 1;
    shadow = shadow.moved(l.shadowOffset().width, l.shadowOffset().height);
    shadow = {shadow.x0 - reach, shadow.y0 - reach, shadow.x1 + reach, shadow.y1 + reach};
    b.add(shadow);
    return b;
  }

  Box visit(const std::shared_ptr<Layer>& layer, const Context& c) {
    const Layer& l = *layer;
    if (l.isHidden() || l.opacity() <= 0) return {};
    Box own = ownReach(l).through(c.m).pixelsAround().meet(c.clip);
    Context inner = c;
    if (l.masksToBounds()) {
      Box bounds = Box::of(l.bounds()).through(c.m);
      inner.clip = c.clip.meet(bounds.pixelsAround());
      inner.exactClip = c.exactClip.meet(bounds);
    }
    if (l.opacity() < 1 || l.mask() || castsShadow(l) || l.borderWidth() > 0 ||
        (l.masksToBounds() && l.cornerRadius() > 0))
      inner.plain = false;

    Record r;
    r.layer = layer;
    r.signature = signature(l);
    r.origin = l.bounds().origin;
    for (const auto& s : l.sublayers()) r.sublayers.push_back(s.get());
    r.own = own;
    r.drawsNothing = drawsNothing(l);
    r.solid = solidBox(l, c);
    r.paintFirst = paint++;
    auto before = prev.find(&l);
    bool known = before != prev.end() && before->second.layer.lock().get() == &l;
    bool changed = !known || before->second.signature != r.signature || l.needsDisplay() ||
                   dynamic_cast<const GLLayer*>(&l) != nullptr ||
                   (before->second.sublayers != r.sublayers && !keepsOrder(before->second.sublayers, r.sublayers));
    if (!changed && before->second.origin != r.origin) {
      double dx = 0, dy = 0;
      if (canMove(l, before->second, c, r.paintFirst, &dx, &dy)) {
        Box whole = Box::of(l.bounds()).through(c.m).meet(c.exactClip);
        Move m{&l,
               dx,
               dy,
               {std::ceil(whole.x0), std::ceil(whole.y0), std::floor(whole.x1), std::floor(whole.y1)},
               whole.pixelsAround(),
               0};
        if (!m.inner.isEmpty()) {
          move = m;
          inner.moved = true;
        } else {
          changed = true;
        }
      } else {
        changed = true;
      }
    }
    if (l.needsDisplay() && !own.isEmpty()) needingDisplay.push_back(layer);
    // Recorded before its sublayers: what they show through is known when they are visited.
    next[&l] = std::move(r);

    Box tree = own;
    if (!l.sublayers().empty()) {
      std::vector<const std::shared_ptr<Layer>*> order;
      for (const auto& s : l.sublayers()) order.push_back(&s);
      std::stable_sort(order.begin(), order.end(),
                       [](auto* a, auto* b) { return (*a)->zPosition() < (*b)->zPosition(); });
      for (auto* s : order) {
        if (!(*s)->transform().isAffine()) {
          unsupported = true;
          continue;
        }
        Context sub = inner;
        cairo_matrix_t toSuper = sublayerToSuper(l, **s);
        cairo_matrix_multiply(&sub.m, &toSuper, &c.m);
        tree.add(visit(*s, sub));
      }
    }
    Record& done = next[&l];
    done.tree = tree.meet(c.clip);
    done.paintLast = paint;
    if (move && move->layer == &l) move->paintLast = paint;
    if (changed) {
      damage.push_back(done.tree);
      if (known) damage.push_back(shift(before->second.tree, c));
    }
    return tree;
  }
};

// The windows' order, levels and places: drawn whole when they change.
std::vector<uint64_t> windowKey() {
  std::vector<uint64_t> key;
  for (const auto& w : Window::windows()) {
    key.push_back(uint64_t(reinterpret_cast<uintptr_t>(w.get())));
    Hash one;
    one.add(w->windowLevel()), one.add(w->frame().origin), one.add(w->layer()->bounds().origin);
    key.push_back(one.h);
  }
  return key;
}

// Moves the pixels of a box of the canvas by whole pixels (what leaves the box is dropped).
void movePixels(cv::Mat& pixels, const Box& box, int dx, int dy) {
  int x0 = int(box.x0), y0 = int(box.y0), x1 = int(box.x1), y1 = int(box.y1);
  int w = (x1 - x0) - std::abs(dx), h = (y1 - y0) - std::abs(dy);
  if (w <= 0 || h <= 0) return;
  int sx = dx >= 0 ? x0 : x0 - dx, dxTo = dx >= 0 ? x0 + dx : x0;
  size_t bytes = size_t(w) * 4;
  auto row = [&](int i) {
    int sy = dy >= 0 ? y0 + i : y0 - dy + i;
    std::memmove(pixels.ptr<uint8_t>(sy + dy) + size_t(dxTo) * 4, pixels.ptr<uint8_t>(sy) + size_t(sx) * 4, bytes);
  };
  if (dy > 0) {
    for (int i = h - 1; i >= 0; --i) row(i);
  } else {
    for (int i = 0; i < h; ++i) row(i);
  }
}

// At most this many rectangles are drawn again in a frame.
constexpr size_t kMaxBoxes = 8;

double areaOf(const Box& b) {
  return b.isEmpty() ? 0 : (b.x1 - b.x0) * (b.y1 - b.y0);
}

// Joins boxes into a few: two become one where the box around both is no larger than the two
// together, then the pairs whose joining adds the least are joined until kMaxBoxes are left.
std::vector<Box> joinBoxes(std::vector<Box> boxes) {
  boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const Box& b) { return b.isEmpty(); }), boxes.end());
  auto around = [](Box a, const Box& b) {
    a.add(b);
    return a;
  };
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size();) {
      Box u = around(boxes[i], boxes[j]);
      if (areaOf(u) <= areaOf(boxes[i]) + areaOf(boxes[j])) {
        boxes[i] = u;
        boxes.erase(boxes.begin() + long(j));
        j = i + 1;  // the grown box may now reach earlier ones
      } else {
        ++j;
      }
    }
  }
  while (boxes.size() > kMaxBoxes) {
    size_t bi = 0, bj = 1;
    double least = -1;
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        double added = areaOf(around(boxes[i], boxes[j])) - areaOf(boxes[i]) - areaOf(boxes[j]);
        if (least < 0 || added < least) least = added, bi = i, bj = j;
      }
    }
    boxes[bi] = around(boxes[bi], boxes[bj]);
    boxes.erase(boxes.begin() + long(bj));
  }
  return boxes;
}

// The area the boxes cover together, overlaps counted once.
double coveredArea(const std::vector<Box>& boxes) {
  std::vector<double> xs, ys;
  for (const Box& b : boxes) xs.insert(xs.end(), {b.x0, b.x1}), ys.insert(ys.end(), {b.y0, b.y1});
  std::sort(xs.begin(), xs.end()), std::sort(ys.begin(), ys.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end()), ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  double area = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      double cx = (xs[i] + xs[i + 1]) / 2, cy = (ys[j] + ys[j + 1]) / 2;
      bool in = std::any_of(boxes.begin(), boxes.end(),
                            [&](const Box& b) { return b.x0 <= cx && cx < b.x1 && b.y0 <= cy && cy < b.y1; });
      if (in) area += (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
    }
  }
  return area;
}

Rect rectOf(const Box& b) {
  return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
}

}  // namespace

struct ScreenFrames::Impl {
  std::unique_ptr<GraphicsContext> canvas;
  Records records;
  uint64_t count = 0;
  std::string time;
  std::vector<uint64_t> windows;
  bool forgotten = false;  // the next frame is drawn whole (what is kept stays allocated)
  cv::Mat out;             // the pixels of the last picture
  ImagePtr picture;
  Rect lastChange;
  std::vector<Rect> lastChanges;
  int64_t drawnPixels = 0;

  // The canvas's pixels within the boxes into the picture. The last picture's pixels are updated
  // in place when nobody else holds it (all of them when it is drawn whole), else a new buffer is
  // filled whole. Either way the picture is a new one: a picture, once handed out, never changes,
  // and what caches keep of the last one goes with it.
  void takePicture(const std::vector<Box>& boxes, bool whole) {
    auto& pixels = canvas->impl().pixels;
    cairo_surface_flush(canvas->impl().surface);
    const bool sameSize = !out.empty() && out.size() == pixels.size();
    const bool alone = sameSize && (!picture || (picture.use_count() == 1 && picture->storage().use_count() == 1)) &&
                       out.u && out.u->refcount == (picture ? 2 : 1);
    picture.reset();
    if (!alone) out = cv::Mat(pixels.size(), CV_8UC4);
    if (!alone || whole) {
      cv::bitwise_or(pixels, cv::Scalar(0, 0, 0, 255), out);
    } else {
      for (const Box& b : boxes) {
        cv::Rect roi(int(b.x0), int(b.y0), int(b.x1 - b.x0), int(b.y1 - b.y0));
        roi &= cv::Rect(0, 0, pixels.cols, pixels.rows);
        if (roi.area() > 0) cv::bitwise_or(pixels(roi), cv::Scalar(0, 0, 0, 255), out(roi));
      }
    }
    picture = imageFromMat(out, canvas->scale());
  }
};

ScreenFrames::ScreenFrames() : impl_(std::make_unique<Impl>()) {}
ScreenFrames::~ScreenFrames() = default;

Rect ScreenFrames::lastChange() const {
  return impl_->lastChange;
}
int64_t ScreenFrames::lastDrawnPixels() const {
  return impl_->drawnPixels;
}
std::vector<Rect> ScreenFrames::lastChanges() const {
  return impl_->lastChanges;
}
void ScreenFrames::forget() {
  impl_->records.clear();
  impl_->forgotten = true;
}
void ScreenFrames::forgetAll() {
  forget();
  forgetKeptPictures();
  forgetTextLayouts();
}

ImagePtr ScreenFrames::draw(double scale) {
  auto& d = *impl_;
  if (scale <= 0) scale = Screen::main().scale();
  Size size = Screen::main().bounds().size;
  for (const auto& w : Window::windows()) w->layoutIfNeeded();
  uint64_t count = changes::count();
  std::string time = StatusBar::timeText();
  std::vector<uint64_t> windows = windowKey();
  bool whole = !d.canvas || d.canvas->size() != size || d.canvas->scale() != scale || !d.picture || d.forgotten ||
               time != d.time || windows != d.windows || changes::animating();
  d.forgotten = false;
  if (!whole && count == d.count) {
    d.lastChange = {};
    d.lastChanges.clear();
    d.drawnPixels = 0;
    return d.picture;
  }
  d.count = count, d.time = time, d.windows = windows;

  Walk walk{d.records};
  Box canvasBox{0, 0, std::ceil(size.width * scale - 1e-6), std::ceil(size.height * scale - 1e-6)};
  // A window's layer's bounds space on the canvas.
  auto placed = [scale](const Window& w) {
    cairo_matrix_t m;
    Rect f = w.frame(), b = w.layer()->bounds();
    cairo_matrix_init_scale(&m, scale, scale);
    cairo_matrix_translate(&m, f.x() - b.x(), f.y() - b.y());
    return m;
  };
  for (const auto& w : Window::windows()) {
    Walk::Context c;
    c.m = placed(*w);
    c.clip = c.exactClip = canvasBox;
    walk.visit(w->layer(), c);
  }
  // Vanished layers: where they were.
  for (const auto& [layer, r] : d.records) {
    if (walk.next.count(layer)) continue;
    walk.damage.push_back(r.tree);
    if (walk.move) walk.damage.push_back(r.tree.moved(walk.move->dx, walk.move->dy));
  }
  std::vector<Box> damage;
  if (walk.move) {
    const Move& m = *walk.move;
    // What is drawn over the moved layer is drawn again where it is and where its pixels went.
    for (const auto& [layer, r] : walk.next) {
      if (r.paintFirst < m.paintLast) continue;
      damage.push_back(r.own.meet(m.outer));
      damage.push_back(r.own.moved(m.dx, m.dy).meet(m.outer));
    }
    // The pixels it covers in part, and those that came into view.
    damage.push_back({m.outer.x0, m.outer.y0, m.outer.x1, m.inner.y0});
    damage.push_back({m.outer.x0, m.inner.y1, m.outer.x1, m.outer.y1});
    damage.push_back({m.outer.x0, m.outer.y0, m.inner.x0, m.outer.y1});
    damage.push_back({m.inner.x1, m.outer.y0, m.outer.x1, m.outer.y1});
    if (m.dy > 0) damage.push_back({m.inner.x0, m.inner.y0, m.inner.x1, m.inner.y0 + m.dy});
    if (m.dy < 0) damage.push_back({m.inner.x0, m.inner.y1 + m.dy, m.inner.x1, m.inner.y1});
    if (m.dx > 0) damage.push_back({m.inner.x0, m.inner.y0, m.inner.x0 + m.dx, m.inner.y1});
    if (m.dx < 0) damage.push_back({m.inner.x1 + m.dx, m.inner.y0, m.inner.x1, m.inner.y1});
  }
  // The status bar reads the screens' state: drawn again with every frame.
  if (StatusBar::isVisible()) {
    Box bar = Box::of(StatusBar::frame());
    damage.push_back({bar.x0 * scale, bar.y0 * scale, bar.x1 * scale, bar.y1 * scale});
  }
  damage.insert(damage.end(), walk.damage.begin(), walk.damage.end());

  // The boxes overlap: joined into a few, their area counted once.
  std::vector<Box> boxes;
  for (const Box& b : damage) {
    if (b.isEmpty()) continue;
    Box p = b.pixelsAround().meet(canvasBox);
    if (!p.isEmpty()) boxes.push_back(p);
  }
  boxes = joinBoxes(std::move(boxes));
  double area = coveredArea(boxes);
  double canvasArea = canvasBox.x1 * canvasBox.y1;
  if (walk.unsupported || area > kWholeShare * canvasArea) whole = true;
  d.records = std::move(walk.next);

  if (whole) {
    if (d.canvas && d.canvas->size() == size && d.canvas->scale() == scale) {
      // A window that fills every pixel with an opaque colour leaves nothing of the last frame.
      const auto windows = Window::windows();
      d.canvas->reset(std::none_of(windows.begin(), windows.end(),
                                   [&](const auto& w) { return fillsCanvas(*w->layer(), placed(*w), canvasBox); }));
    } else {
      d.canvas = std::make_unique<GraphicsContext>(size, true, scale);
    }
    Renderer::drawScreen(*d.canvas);
    d.takePicture({}, true);
    d.lastChanges = {rectOf(canvasBox)};
    d.drawnPixels = int64_t(canvasArea);
  } else {
    GraphicsContext& g = *d.canvas;
    cairo_t* cr = g.impl().cr;
    std::vector<Box> changed = boxes;
    if (walk.move) {
      const Move& m = *walk.move;
      cairo_surface_flush(g.impl().surface);
      movePixels(g.impl().pixels, m.inner, int(std::lround(m.dx)), int(std::lround(m.dy)));
      cairo_surface_mark_dirty(g.impl().surface);
      changed.push_back(m.inner);
      changed = joinBoxes(std::move(changed));
    }
    // Each box on its own: what lies outside it is not visited.
    for (const Box& b : boxes) {
      g.save();
      cairo_matrix_t base;
      cairo_get_matrix(cr, &base);
      cairo_identity_matrix(cr);
      cairo_new_path(cr);
      cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
      cairo_clip(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_set_matrix(cr, &base);
      Renderer::drawScreen(g);
      g.restore();
    }
    d.takePicture(changed, false);
    d.lastChanges.clear();
    for (const Box& b : changed) d.lastChanges.push_back(rectOf(b));
    d.drawnPixels = int64_t(area);
  }
  d.lastChange = {};
  for (const Rect& r : d.lastChanges) d.lastChange = d.lastChange.isEmpty() ? r : d.lastChange.unionWith(r);
  for (const auto& layer : walk.needingDisplay) layer->clearNeedsDisplay();
  return d.picture;
}

}  // namespace kit
