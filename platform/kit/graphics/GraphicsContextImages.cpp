// Pictures on a kit::GraphicsContext: as shown, raw, resizable and as a pattern.
#include <algorithm>
#include <cmath>

#include "kit/core/Expects.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/GraphicsContextCairo.h"
#include "kit/graphics/ImageCV.h"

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

}  // namespace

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
    for (int x = 0; x < bgra.cols; ++x, src += 4, dst += 4) {
      unsigned a = src[3];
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
    cairo_surface_t* surface = createSurface(up);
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
  cairo_surface_t* surface = createSurface(matOf(image));
  Size size = image.size();
  cairo_matrix_t m = orientationMatrix(image), place, toUser;
  cairo_matrix_init(&place, rect.width() / size.width, 0, 0, rect.height() / size.height, rect.x(), rect.y());
  cairo_matrix_multiply(&toUser, &m, &place);
  impl_->fillRectWithSurface(surface, toUser, filter, CAIRO_EXTEND_PAD, rect);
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
