// Pictures on a kit::GraphicsContext: as shown, raw, resizable and as a pattern.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kit/core/Expects.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/GraphicsContextCairo.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/PictureScaling.h"

namespace kit {
namespace {

cairo_filter_t toFilter(InterpolationQuality q) {
  switch (q) {
    case InterpolationQuality::None:
      return CAIRO_FILTER_NEAREST;
    case InterpolationQuality::Low:
      return CAIRO_FILTER_FAST;
    case InterpolationQuality::High:
      return CAIRO_FILTER_BEST;
    default:
      return CAIRO_FILTER_GOOD;
  }
}

// Maps the stored pixels of a picture (pixel units) to its displayed rectangle in points.
cairo_matrix_t orientationMatrix(const Image& image) {
  double s = image.scale(), sw = image.pixelWidth() / s, sh = image.pixelHeight() / s;
  cairo_matrix_t o;
  switch (image.imageOrientation()) {
    case ImageOrientation::Up:
      cairo_matrix_init(&o, 1, 0, 0, 1, 0, 0);
      break;
    case ImageOrientation::Down:
      cairo_matrix_init(&o, -1, 0, 0, -1, sw, sh);
      break;
    case ImageOrientation::Left:
      cairo_matrix_init(&o, 0, -1, 1, 0, 0, sw);
      break;
    case ImageOrientation::Right:
      cairo_matrix_init(&o, 0, 1, -1, 0, sh, 0);
      break;
    case ImageOrientation::UpMirrored:
      cairo_matrix_init(&o, -1, 0, 0, 1, sw, 0);
      break;
    case ImageOrientation::DownMirrored:
      cairo_matrix_init(&o, 1, 0, 0, -1, 0, sh);
      break;
    case ImageOrientation::LeftMirrored:
      cairo_matrix_init(&o, 0, 1, 1, 0, 0, 0);
      break;
    case ImageOrientation::RightMirrored:
      cairo_matrix_init(&o, 0, -1, -1, 0, sh, sw);
      break;
  }
  cairo_matrix_t px, out;
  cairo_matrix_init_scale(&px, 1 / s, 1 / s);
  cairo_matrix_multiply(&out, &px, &o);  // pixels → stored points → displayed points
  return out;
}

// A pattern over a surface whose pixels land in user space by `toUser`.
cairo_pattern_t* surfacePattern(cairo_surface_t* surface, const cairo_matrix_t& toUser, cairo_filter_t filter,
                                cairo_extend_t extend) {
  cairo_pattern_t* p = cairo_pattern_create_for_surface(surface);
  cairo_matrix_t inv = toUser;
  if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) cairo_matrix_init_scale(&inv, 0, 0);
  cairo_pattern_set_matrix(p, &inv);
  cairo_pattern_set_filter(p, filter);
  cairo_pattern_set_extend(p, extend);
  return p;
}

// What drawing pictures keeps on the main thread, while the picture lives: its pixels
// premultiplied for cairo, and the picture as drawn at a place of the canvas (scaled, placed
// within a pixel, its edges antialiased), which a later drawing at the same size and the same
// place within a pixel copies as it is. A picture's pixels never change, so an entry holds as
// long as its picture does; the least recently used go past a budget.
class PictureCache {
 public:
  struct Key {
    const Image::Storage* storage = nullptr;
    int kind = 0;  // 0: the pixels premultiplied; else the filter + 1 of a drawn picture
    int antialias = 0;
    double m[10] = {};  // a drawn picture: pixels to its surface, and the box it fills there
    bool operator==(const Key& o) const {
      return storage == o.storage && kind == o.kind && antialias == o.antialias && std::memcmp(m, o.m, sizeof m) == 0;
    }
  };

  static PictureCache& shared() {
    static auto* cache = new PictureCache;  // lives as long as the program, like kit's singletons
    return *cache;
  }

  // A new reference to the kept surface, or nullptr.
  cairo_surface_t* find(const Image& image, const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    if (it->second.storage.lock() != image.storage()) {
      drop(it);
      return nullptr;
    }
    it->second.used = ++clock_;
    return cairo_surface_reference(it->second.surface);
  }

  void clear() {
    while (!entries_.empty()) drop(entries_.begin());
  }

  // Keeps a reference to the surface (not when it would fill much of the budget alone).
  void keep(const Image& image, const Key& key, cairo_surface_t* surface) {
    size_t bytes = size_t(cairo_image_surface_get_stride(surface)) * size_t(cairo_image_surface_get_height(surface));
    if (bytes > kBudget / 4 || entries_.count(key)) return;
    // What is kept of pictures gone goes first (a camera's frames come and go), then the least
    // recently used.
    for (auto it = entries_.begin(); it != entries_.end();)
      it = it->second.storage.expired() ? drop(it) : std::next(it);
    entries_[key] = {image.storage(), cairo_surface_reference(surface), bytes, ++clock_};
    bytes_ += bytes;
    while (bytes_ > kBudget && !entries_.empty()) {
      auto oldest = entries_.begin();
      for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.used < oldest->second.used) oldest = it;
      drop(oldest);
    }
  }

 private:
  static constexpr size_t kBudget = size_t(128) << 20;
  struct Entry {
    std::weak_ptr<const Image::Storage> storage;
    cairo_surface_t* surface = nullptr;
    size_t bytes = 0;
    uint64_t used = 0;
  };
  struct Hash {
    size_t operator()(const Key& k) const {
      uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(k.storage)) * 0x9e3779b97f4a7c15ULL;
      auto add = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
      add(uint64_t(k.kind)), add(uint64_t(k.antialias));
      for (double d : k.m) {
        uint64_t u;
        std::memcpy(&u, &d, sizeof u);
        add(u);
      }
      return size_t(h);
    }
  };
  using Map = std::unordered_map<Key, Entry, Hash>;

  Map::iterator drop(Map::iterator it) {
    bytes_ -= it->second.bytes;
    cairo_surface_destroy(it->second.surface);
    return entries_.erase(it);
  }

  Map entries_;
  size_t bytes_ = 0;
  uint64_t clock_ = 0;
};

// An ARGB32 surface whose pixels are left as they come (for one that is written whole).
cairo_surface_t* uninitializedSurface(int w, int h) {
  static const cairo_user_data_key_t kOwnedPixels = {};
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
  auto* data = static_cast<unsigned char*>(std::malloc(size_t(stride) * size_t(h)));
  if (!data) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, -1);  // (in the error state)
  cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, w, h, stride);
  if (cairo_surface_set_user_data(s, &kOwnedPixels, data, std::free) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    std::free(data);
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, -1);
  }
  return s;
}

// The picture's pixels scaled into `out` (ARGB32), whose pixels the user space maps to by
// `toCanvas`, as cairo's `filter` draws them there. False, with nothing written, where cairo would
// neither scale them down with its box filter nor scale them with its bilinear one.
bool drawScaled(cairo_surface_t* pixels, const cairo_matrix_t& toUser, const cairo_matrix_t& toCanvas,
                cairo_filter_t filter, cairo_surface_t* out) {
  if (filter != CAIRO_FILTER_GOOD && filter != CAIRO_FILTER_BILINEAR) return false;
  cairo_matrix_t toPicture;
  cairo_matrix_multiply(&toPicture, &toUser, &toCanvas);
  if (filter == CAIRO_FILTER_GOOD && cairo_matrix_invert(&toPicture) == CAIRO_STATUS_SUCCESS &&
      scalePictureDown(pixels, toPicture, out))
    return true;
  // As cairo reckons the pattern's matrix on the canvas: the canvas's inverse, then the pattern's.
  cairo_matrix_t canvasInverse = toCanvas, patternMatrix = toUser, m;
  if (cairo_matrix_invert(&canvasInverse) != CAIRO_STATUS_SUCCESS ||
      cairo_matrix_invert(&patternMatrix) != CAIRO_STATUS_SUCCESS)
    return false;
  cairo_matrix_multiply(&m, &canvasInverse, &patternMatrix);
  return scalePictureBilinear(pixels, m, filter, out);
}

const cairo_user_data_key_t kSharedPixels = {};

// The boxes of a drawn copy (ARGB32, premultiplied) that hold any pixel not transparent black, on a
// grid of kTile pixels: runs of such tiles along each band of tiles, a run joined to the one below
// it where they match. Compositing a copy over the canvas leaves it as it was wherever the copy is
// transparent, so it is composited over these boxes alone: a frame round a picture's middle is
// mostly transparent, and drawn over every new camera frame.
constexpr int kTile = 32;
const cairo_user_data_key_t kCoveredBoxes = {};

std::vector<cv::Rect>* coveredBoxes(cairo_surface_t* drawn) {
  const int w = cairo_image_surface_get_width(drawn), h = cairo_image_surface_get_height(drawn);
  const int stride = cairo_image_surface_get_stride(drawn);
  const uint8_t* data = cairo_image_surface_get_data(drawn);
  const int columns = (w + kTile - 1) / kTile;
  auto boxes = std::make_unique<std::vector<cv::Rect>>();
  std::vector<cv::Rect> open;  // the runs of the band above, still growing downwards
  std::vector<uint8_t> covered(static_cast<size_t>(columns));
  for (int top = 0; top < h; top += kTile) {
    const int rows = std::min(kTile, h - top);
    std::fill(covered.begin(), covered.end(), 0);
    for (int y = top; y < top + rows; ++y) {
      const auto* line = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
      for (int c = 0; c < columns; ++c) {
        if (covered[size_t(c)]) continue;
        uint32_t any = 0;
        for (int x = c * kTile, end = std::min(w, x + kTile); x < end; ++x) any |= line[x];
        covered[size_t(c)] = any != 0;
      }
    }
    std::vector<cv::Rect> runs;
    for (int c = 0; c < columns;) {
      if (!covered[size_t(c)]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < columns && covered[size_t(end)]) ++end;
      const int x = c * kTile;
      runs.emplace_back(x, top, std::min(w, end * kTile) - x, rows);
      c = end;
    }
    std::vector<cv::Rect> next;
    for (cv::Rect r : runs) {
      auto above = std::find_if(open.begin(), open.end(), [&](const cv::Rect& o) {
        return o.x == r.x && o.width == r.width && o.y + o.height == r.y;
      });
      if (above != open.end()) {
        r = cv::Rect(r.x, above->y, r.width, above->height + r.height);
        open.erase(above);
      }
      next.push_back(r);
    }
    boxes->insert(boxes->end(), open.begin(), open.end());
    open = std::move(next);
  }
  boxes->insert(boxes->end(), open.begin(), open.end());
  return boxes.release();
}

// The covered boxes kept with a drawn copy (found when it is first composited again); nullptr when
// they cannot be kept.
const std::vector<cv::Rect>* boxesOf(cairo_surface_t* drawn) {
  if (auto* kept = static_cast<std::vector<cv::Rect>*>(cairo_surface_get_user_data(drawn, &kCoveredBoxes))) return kept;
  std::vector<cv::Rect>* boxes = coveredBoxes(drawn);
  auto destroy = [](void* b) { delete static_cast<std::vector<cv::Rect>*>(b); };
  if (cairo_surface_set_user_data(drawn, &kCoveredBoxes, boxes, destroy) != CAIRO_STATUS_SUCCESS) {
    delete boxes;
    return nullptr;
  }
  return boxes;
}

// The stored pixels of a picture as a cairo surface. Opaque pixels are premultiplied already:
// the surface reads the picture's own pixels (and holds them while it lives); others are copied
// premultiplied. The caller destroys it.
cairo_surface_t* pictureSurface(const Image& image) {
  const cv::Mat& bgra = matOf(image);
  if (bgra.empty() || !isOpaque(image)) return createSurface(bgra);
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(bgra.data, CAIRO_FORMAT_ARGB32, bgra.cols, bgra.rows, int(bgra.step));
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return createSurface(bgra);
  }
  cairo_surface_set_user_data(s, &kSharedPixels, new cv::Mat(bgra), [](void* m) { delete static_cast<cv::Mat*>(m); });
  return s;
}

// The stored pixels of a picture premultiplied (kept on the main thread). The caller destroys it.
cairo_surface_t* premultiplied(const Image& image) {
  if (!isMainThread()) return pictureSurface(image);
  PictureCache::Key key{image.storage().get()};
  auto& cache = PictureCache::shared();
  if (cairo_surface_t* kept = cache.find(image, key)) return kept;
  cairo_surface_t* s = pictureSurface(image);
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) cache.keep(image, key, s);
  return s;
}

}  // namespace

void forgetKeptPictures() {
  if (isMainThread()) PictureCache::shared().clear();
}

cairo_surface_t* createSurface(const cv::Mat& bgra) {
  LQ_EXPECTS(bgra.type() == CV_8UC4);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bgra.cols, bgra.rows);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
  cairo_surface_flush(s);
  auto* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < bgra.rows; ++y) {
    const auto* src = bgra.ptr<uint8_t>(y);
    auto* dst = data + size_t(y) * stride;
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: each channel times its pixel's alpha (the alpha itself times 255), then
    // (t + (t >> 8)) >> 8 with t = c·a + 128, which is (c·a + 127) / 255 for all such products.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i alphaChannel = _mm_set1_epi32(int(0xff000000u));
    const auto times = [&](__m128i c, __m128i a) {
      const __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, a), half);
      return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; x + 4 <= bgra.cols; x += 4, src += 16, dst += 16) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
      __m128i a = _mm_srli_epi32(p, 24);
      a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
      a = _mm_or_si128(_mm_or_si128(a, _mm_slli_epi32(a, 16)), alphaChannel);
      const __m128i lo = times(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(a, zero));
      const __m128i hi = times(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(a, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < bgra.cols; ++x, src += 4, dst += 4) {
      unsigned a = src[3];
      if (a == 255) {  // most pictures are opaque: the pixel as it is
        std::memcpy(dst, src, 4);
        continue;
      }
      dst[0] = uint8_t((src[0] * a + 127) / 255);
      dst[1] = uint8_t((src[1] * a + 127) / 255);
      dst[2] = uint8_t((src[2] * a + 127) / 255);
      dst[3] = uint8_t(a);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect) {
  if (image.isEmpty() || rect.isEmpty()) return;
  cairo_filter_t filter = toFilter(impl_->state().interpolation);
  auto bound = [&rect](cairo_t* c) { cairo_rectangle(c, rect.x(), rect.y(), rect.width(), rect.height()); };
  if (image.isResizable()) {
    // Nine parts of the upright picture: the caps keep their size, the middle stretches or, in
    // tile mode, repeats at the picture's own size.
    const bool tile = image.resizingMode() == ImageResizingMode::Tile;
    cv::Mat up = uprightBGRA(image);
    cairo_surface_t* surface =
        image.imageOrientation() == ImageOrientation::Up ? premultiplied(image) : createSurface(up);
    double s = image.scale();
    Size size = image.size();
    EdgeInsets in = image.capInsets();
    double kx = std::min(1.0, in.left + in.right > 0 ? rect.width() / (in.left + in.right) : 1);
    double ky = std::min(1.0, in.top + in.bottom > 0 ? rect.height() / (in.top + in.bottom) : 1);
    double sx[4] = {0, in.left, size.width - in.right, size.width};
    double sy[4] = {0, in.top, size.height - in.bottom, size.height};
    double dx[4] = {rect.x(), rect.x() + in.left * kx, rect.maxX() - in.right * kx, rect.maxX()};
    double dy[4] = {rect.y(), rect.y() + in.top * ky, rect.maxY() - in.bottom * ky, rect.maxY()};
    impl_->composite(
        [&](cairo_t* c) {
          for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
              double sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
              double dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
              if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
              int px = int(std::lround(sx[i] * s)), py = int(std::lround(sy[j] * s));
              int pw = std::max(1, int(std::lround(sx[i + 1] * s)) - px);
              int ph = std::max(1, int(std::lround(sy[j + 1] * s)) - py);
              pw = std::min(pw, up.cols - px), ph = std::min(ph, up.rows - py);
              if (pw <= 0 || ph <= 0) continue;
              cairo_surface_t* part = cairo_surface_create_for_rectangle(surface, px, py, pw, ph);
              bool tileX = tile && i == 1, tileY = tile && j == 1;
              cairo_matrix_t m;
              cairo_matrix_init(&m, tileX ? 1 / s : dw / pw, 0, 0, tileY ? 1 / s : dh / ph, dx[i], dy[j]);
              cairo_pattern_t* pat =
                  surfacePattern(part, m, filter, tileX || tileY ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
              cairo_set_source(c, pat);
              cairo_rectangle(c, dx[i], dy[j], dw, dh);
              cairo_fill(c);
              cairo_pattern_destroy(pat);
              cairo_surface_destroy(part);
            }
          }
        },
        bound);
    cairo_surface_destroy(surface);
    return;
  }
  Size size = image.size();
  cairo_matrix_t m = orientationMatrix(image), place, toUser;
  cairo_matrix_init(&place, rect.width() / size.width, 0, 0, rect.height() / size.height, rect.x(), rect.y());
  cairo_matrix_multiply(&toUser, &m, &place);
  // A turned picture (a camera frame as the sensor gives it): turned a quarter and scaled down, it
  // is scaled from its own pixels read turned; otherwise it is turned upright first. Scaled
  // straight, it takes the fast path, where cairo sampling it turned costs many times more.
  const ImageOrientation o = image.imageOrientation();
  if (o != ImageOrientation::Up && isMainThread() && impl_->state().blend == BlendMode::Normal) {
    cairo_matrix_t ctm;
    cairo_get_matrix(impl_->cr, &ctm);
    if (ctm.xy == 0 && ctm.yx == 0) {
      if ((o == ImageOrientation::Left || o == ImageOrientation::Right) &&
          impl_->drawScaledPicture(image, toUser, filter, rect, true))
        return;
      if (auto up = imageFromMat(uprightBGRA(image), image.scale()); up && !up->isEmpty()) return drawImage(*up, rect);
    }
  }
  if (impl_->drawScaledPicture(image, toUser, filter, rect)) return;
  impl_->fillRectWithSurface(premultiplied(image), toUser, filter, CAIRO_EXTEND_PAD, rect);
}

bool GraphicsContext::Impl::drawScaledPicture(const Image& image, const cairo_matrix_t& toUser, cairo_filter_t filter,
                                              const Rect& rect, bool scaledHereOnly) {
  if (!isMainThread() || state().blend != BlendMode::Normal) return false;
  cairo_matrix_t ctm, toDevice;
  cairo_get_matrix(cr, &ctm);
  if (ctm.xy != 0 || ctm.yx != 0) return false;
  cairo_matrix_multiply(&toDevice, &toUser, &ctm);
  // At its own pixels on whole pixels cairo copies the picture as it is: nothing to keep.
  if (std::abs(toDevice.xx) == 1 && std::abs(toDevice.yy) == 1 && toDevice.xy == 0 && toDevice.yx == 0 &&
      toDevice.x0 == std::floor(toDevice.x0) && toDevice.y0 == std::floor(toDevice.y0))
    return false;
  double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
  cairo_matrix_transform_point(&ctm, &x0, &y0);
  cairo_matrix_transform_point(&ctm, &x1, &y1);
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  const double ix = std::floor(x0), iy = std::floor(y0);
  const int w = int(std::ceil(x1 - ix)), h = int(std::ceil(y1 - iy));
  if (w <= 0 || h <= 0 || double(w) * h > 4e6) return false;

  if (scaledHereOnly && drawTurnedInPlace(image, toUser, filter, rect, ctm, int(ix), int(iy), w, h)) return true;

  // The same picture at the same size and the same place within a pixel draws the same pixels.
  PictureCache::Key key{image.storage().get(), int(filter) + 1, int(cairo_get_antialias(cr))};
  const double place[10] = {toDevice.xx,      toDevice.yx, toDevice.xy, toDevice.yy, toDevice.x0 - ix,
                            toDevice.y0 - iy, x0 - ix,     y0 - iy,     x1 - ix,     y1 - iy};
  std::copy(std::begin(place), std::end(place), key.m);
  auto& cache = PictureCache::shared();
  cairo_surface_t* drawn = cache.find(image, key);
  // A copy drawn again (a picture that stays while the camera frames under it change) is
  // composited over its covered boxes; one drawn once (a camera frame) is not looked through first.
  const bool again = drawn != nullptr && !isOpaque(image);
  if (!drawn) {
    drawn = uninitializedSurface(w, h);
    if (cairo_surface_status(drawn) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(drawn);
      return false;
    }
    cairo_matrix_t shifted = ctm;
    shifted.x0 -= ix, shifted.y0 -= iy;
    cairo_surface_t* pixels = premultiplied(image);
    cairo_pattern_t* pat = surfacePattern(pixels, toUser, filter, CAIRO_EXTEND_PAD);
    // The copy's inner pixels lie wholly within the picture's rectangle: where they can be scaled
    // here, cairo draws only the ring of pixels round them, which the rectangle may cover in part.
    const bool ring = w > 2 && h > 2 && drawScaled(pixels, toUser, shifted, filter, drawn);
    if (!ring && scaledHereOnly) {
      cairo_pattern_destroy(pat);
      cairo_surface_destroy(pixels);
      cairo_surface_destroy(drawn);
      return false;
    }
    auto* data = cairo_image_surface_get_data(drawn);
    const int stride = cairo_image_surface_get_stride(drawn);
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
      if (!ring || y == 0 || y == h - 1) {
        std::fill(line, line + w, 0u);
      } else {
        line[0] = line[w - 1] = 0;
      }
    }
    cairo_surface_mark_dirty(drawn);
    cairo_t* c = cairo_create(drawn);
    cairo_set_matrix(c, &shifted);
    cairo_set_antialias(c, cairo_get_antialias(cr));
    cairo_rectangle(c, rect.x(), rect.y(), rect.width(), rect.height());
    if (ring) {
      // The rectangle as cairo holds it, on the canvas's pixels, cut into the four sides of the
      // ring: each pixel of it covered as the whole rectangle covers it.
      cairo_identity_matrix(c);
      double x0, y0, x1, y1;
      cairo_path_extents(c, &x0, &y0, &x1, &y1);
      cairo_new_path(c);
      cairo_rectangle(c, x0, y0, x1 - x0, std::min(1.0, y1) - y0);
      cairo_rectangle(c, x0, h - 1, x1 - x0, y1 - (h - 1));
      cairo_rectangle(c, x0, 1, std::min(1.0, x1) - x0, h - 2);
      cairo_rectangle(c, w - 1, 1, x1 - (w - 1), h - 2);
      cairo_set_matrix(c, &shifted);
    }
    cairo_set_source(c, pat);
    cairo_fill(c);
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(pixels);
    cairo_destroy(c);
    cairo_surface_flush(drawn);
    cache.keep(image, key, drawn);
  }
  auto bound = [&rect](cairo_t* c) { cairo_rectangle(c, rect.x(), rect.y(), rect.width(), rect.height()); };
  const std::vector<cv::Rect> whole{cv::Rect(0, 0, w, h)};
  const std::vector<cv::Rect>* covered = again ? boxesOf(drawn) : nullptr;
  if (!covered) covered = &whole;
  composite(
      [&](cairo_t* c) {
        cairo_save(c);
        cairo_identity_matrix(c);
        cairo_set_source_surface(c, drawn, ix, iy);
        for (const cv::Rect& b : *covered) cairo_rectangle(c, ix + b.x, iy + b.y, b.width, b.height);
        cairo_fill(c);
        cairo_restore(c);
      },
      bound);
  cairo_surface_destroy(drawn);
  return true;
}

bool GraphicsContext::Impl::drawTurnedInPlace(const Image& image, const cairo_matrix_t& toUser, cairo_filter_t filter,
                                              const Rect& rect, const cairo_matrix_t& ctm, int ix, int iy, int w,
                                              int h) {
  const State& s = state();
  if (filter != CAIRO_FILTER_GOOD || s.alpha < 1 || (s.shadow && s.shadowColor.alpha > 0) || w <= 2 || h <= 2 ||
      pixels.empty() || !isOpaque(image))
    return false;
  // The copy's inner pixels, all covered by the rectangle: those within the clip are scaled
  // straight into the canvas, where the copy, opaque, would have replaced them. That needs a clip
  // of one rectangle (on whole pixels, as the screen's boxes are).
  // (Within the canvas: cairo lists no rectangles for a canvas not clipped at all.)
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, pixels.cols, pixels.rows);
  cairo_clip(cr);
  cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(cr);
  cairo_restore(cr);
  const bool oneClip = clips->status == CAIRO_STATUS_SUCCESS && clips->num_rectangles == 1;
  cairo_rectangle_t clip = oneClip ? clips->rectangles[0] : cairo_rectangle_t{};
  cairo_rectangle_list_destroy(clips);
  if (!oneClip || clip.x != std::floor(clip.x) || clip.y != std::floor(clip.y) ||
      clip.width != std::floor(clip.width) || clip.height != std::floor(clip.height))
    return false;
  const cv::Rect inner = cv::Rect(ix + 1, iy + 1, w - 2, h - 2) &
                         cv::Rect(int(clip.x), int(clip.y), int(clip.width), int(clip.height)) &
                         cv::Rect(0, 0, pixels.cols, pixels.rows);
  if (inner.empty()) return false;
  cairo_surface_t* picture = premultiplied(image);
  cairo_surface_flush(surface);
  cairo_surface_t* into = cairo_image_surface_create_for_data(
      pixels.ptr(inner.y) + size_t(inner.x) * 4, CAIRO_FORMAT_ARGB32, inner.width, inner.height, int(pixels.step));
  cairo_matrix_t shifted = ctm, toPicture;
  shifted.x0 -= ix, shifted.y0 -= iy;
  cairo_matrix_multiply(&toPicture, &toUser, &shifted);
  const CanvasPart part{w, h, inner.x - ix, inner.y - iy};
  const bool scaled = cairo_matrix_invert(&toPicture) == CAIRO_STATUS_SUCCESS &&
                      cairo_surface_status(into) == CAIRO_STATUS_SUCCESS &&
                      scalePictureDown(picture, toPicture, into, &part);
  cairo_surface_destroy(into);
  if (!scaled) {
    cairo_surface_destroy(picture);
    return false;
  }
  cairo_surface_mark_dirty_rectangle(surface, inner.x, inner.y, inner.width, inner.height);
  // The rest of the rectangle (the ring of the copy's edge pixels, which it covers in part) as
  // cairo draws it there.
  cairo_pattern_t* pat = surfacePattern(picture, toUser, filter, CAIRO_EXTEND_PAD);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_identity_matrix(cr);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  const double ix1 = inner.x, iy1 = inner.y, ix2 = inner.x + inner.width, iy2 = inner.y + inner.height;
  // Each side on its own: filled together, cairo goes through the whole rectangle's rows for the
  // two thin columns at its sides. The sides do not meet within a pixel (they part on the inner
  // pixels' edges), so each pixel is covered as filling them together covers it.
  const double sides[4][4] = {{x0, y0, x1 - x0, std::min(iy1, y1) - y0},
                              {x0, iy2, x1 - x0, y1 - iy2},
                              {x0, iy1, std::min(ix1, x1) - x0, iy2 - iy1},
                              {ix2, iy1, x1 - ix2, iy2 - iy1}};
  cairo_set_matrix(cr, &ctm);
  cairo_set_source(cr, pat);
  for (const auto& side : sides) {
    if (!(side[2] > 0 && side[3] > 0)) continue;
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, side[0], side[1], side[2], side[3]);
    cairo_set_matrix(cr, &ctm);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_pattern_destroy(pat);
  cairo_surface_destroy(picture);
  return true;
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect, BlendMode mode, double alpha) {
  save();
  setBlendMode(mode);
  setAlpha(alpha);
  drawImage(image, rect);
  restore();
}

void GraphicsContext::drawImage(const Image& image, Point at) {
  Size s = image.size();
  drawImage(image, Rect{at.x, at.y, s.width, s.height});
}

void GraphicsContext::drawRawImage(const Image& image, const Rect& rect) {
  if (image.isEmpty() || rect.width() == 0 || rect.height() == 0) return;
  cairo_surface_t* surface = createSurface(matOf(image));
  cairo_matrix_t toUser;
  cairo_matrix_init(&toUser, rect.width() / image.pixelWidth(), 0, 0, -rect.height() / image.pixelHeight(), rect.x(),
                    rect.y() + rect.height());
  impl_->fillRectWithSurface(surface, toUser, toFilter(impl_->state().interpolation), CAIRO_EXTEND_PAD, rect);
}

void GraphicsContext::drawTiledImage(const Image& image, const Rect& rect) {
  if (image.isEmpty() || rect.isEmpty()) return;
  cairo_surface_t* surface = createSurface(uprightBGRA(image));
  cairo_matrix_t toUser;
  cairo_matrix_init_scale(&toUser, 1 / image.scale(), 1 / image.scale());
  impl_->fillRectWithSurface(surface, toUser, toFilter(impl_->state().interpolation), CAIRO_EXTEND_REPEAT, rect);
}

void GraphicsContext::Impl::fillRectWithSurface(cairo_surface_t* surface, const cairo_matrix_t& toUser,
                                                cairo_filter_t filter, cairo_extend_t extend, const Rect& rect) {
  cairo_pattern_t* pat = surfacePattern(surface, toUser, filter, extend);
  auto bound = [&rect](cairo_t* c) { cairo_rectangle(c, rect.x(), rect.y(), rect.width(), rect.height()); };
  composite(
      [&](cairo_t* c) {
        cairo_set_source(c, pat);
        bound(c);
        cairo_fill(c);
      },
      bound);
  cairo_pattern_destroy(pat);
  cairo_surface_destroy(surface);
}

}  // namespace kit
