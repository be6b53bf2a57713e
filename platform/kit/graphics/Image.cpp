/*
 * Holds pictures as shared BGRA pixels plus a scale, an orientation and stretching or animation
 * settings. Images derived from another copy those settings and share its pixel storage, so no
 * pixels move until an upright matrix is asked for. That request goes through orientMat, which
 * picks a flip, a transpose or a quarter turn, the last drawing large buffers from a small
 * per-thread list. Whether a picture is opaque is kept beside the pixels and worked out on first
 * demand, so stored pixels must not change afterwards.
 */
#include "kit/graphics/Image.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kit/core/Expects.h"
#include "kit/graphics/ImageCV.h"

namespace kit {

// A scale that is zero, negative or NaN becomes 1, because size() divides by it.
Image::Image(std::shared_ptr<const Storage> storage, double scale, ImageOrientation orientation)
    : storage_(std::move(storage)), scale_(scale > 0 ? scale : 1), orientation_(orientation) {
  LQ_EXPECTS(storage_ != nullptr);
  LQ_EXPECTS(static_cast<int>(orientation) >= 0 && static_cast<int>(orientation) <= 7);
}

int Image::pixelWidth() const {
  return storage_->bgra.cols;
}
int Image::pixelHeight() const {
  return storage_->bgra.rows;
}

// Measured as displayed: the four orientations that include a quarter turn swap the sides. 400 x
// 200 stored pixels at scale 2 give 200 x 100 for Up and 100 x 200 for Left.
Size Image::size() const {
  double w = pixelWidth() / scale_, h = pixelHeight() / scale_;
  switch (orientation_) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
      return {h, w};
    default:
      return {w, h};
  }
}

ImagePtr Image::imageWithImage(const Image& image, double scale, ImageOrientation orientation) {
  auto copy = std::make_shared<Image>(image);
  copy->scale_ = scale > 0 ? scale : 1;
  copy->orientation_ = orientation;
  return copy;
}

ImagePtr Image::animatedImageWithImages(std::vector<ImagePtr> images, double duration) {
  std::erase(images, nullptr);
  if (images.empty()) return nullptr;
  // Copy the front frame before the list is moved away on the next line.
  auto first = std::make_shared<Image>(*images.front());
  first->frames_ = std::move(images);
  // Without a positive duration each frame gets a thirtieth of a second, so 45 frames last 1.5.
  first->duration_ = duration > 0 ? duration : first->frames_.size() / 30.0;
  return first;
}

ImagePtr Image::resizableImageWithCapInsets(const EdgeInsets& insets, ImageResizingMode mode) const {
  auto copy = std::make_shared<Image>(*this);
  Size s = size();
  // Caps that do not fit are cut so that left + right and top + bottom stay within the picture.
  auto fit = [](double a, double b, double whole, double& outA, double& outB) {
    a = std::max(0.0, a), b = std::max(0.0, b);
    // Both caps shrink by the same factor, keeping their ratio: 30 and 50 in a width of 40 give k
    // = 0.5, hence 15 and 25.
    if (a + b > whole && a + b > 0) {
      double k = whole / (a + b);
      a *= k, b *= k;
    }
    outA = a, outB = b;
  };
  fit(insets.left, insets.right, s.width, copy->capInsets_.left, copy->capInsets_.right);
  fit(insets.top, insets.bottom, s.height, copy->capInsets_.top, copy->capInsets_.bottom);
  copy->resizingMode_ = mode;
  copy->resizable_ = true;
  return copy;
}

ImagePtr Image::stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const {
  Size s = size();
  EdgeInsets insets;
  // Leaves a strip one unit wide to stretch: a left cap of 10 in a width of 21 makes the right cap
  // 10. A cap wider than the picture gets 0 on the right and is then cut to the width by the call
  // below.
  if (leftCapWidth > 0) insets.left = leftCapWidth, insets.right = std::max(0.0, s.width - leftCapWidth - 1);
  if (topCapHeight > 0) insets.top = topCapHeight, insets.bottom = std::max(0.0, s.height - topCapHeight - 1);
  // Casting const away is allowed because the object was created non-const and nobody else holds
  // it yet.
  auto copy = std::const_pointer_cast<Image>(resizableImageWithCapInsets(insets, ImageResizingMode::Stretch));
  copy->leftCap_ = std::max(0, leftCapWidth);
  copy->topCap_ = std::max(0, topCapHeight);
  return copy;
}

namespace {
// opaque is 1 for opaque, 0 for not, and -1 for not yet examined. Assigning the Mat shares the
// caller's pixels instead of copying them.
ImagePtr imageOver(const cv::Mat& bgra, double scale, ImageOrientation orientation, signed char opaque) {
  auto storage = std::make_shared<Image::Storage>();
  storage->bgra = bgra;
  storage->opaque = opaque;
  return std::make_shared<const Image>(std::move(storage), scale, orientation);
}
}  // namespace

ImagePtr imageFromMat(const cv::Mat& bgra, double scale, ImageOrientation orientation) {
  LQ_EXPECTS(bgra.empty() || bgra.type() == CV_8UC4);
  return imageOver(bgra, scale, orientation, -1);
}

// The caller must guarantee an alpha of 255 throughout, since isOpaque returns the stored 1
// without scanning.
ImagePtr imageFromOpaqueMat(const cv::Mat& bgra, double scale, ImageOrientation orientation) {
  LQ_EXPECTS(bgra.empty() || bgra.type() == CV_8UC4);
  return imageOver(bgra, scale, orientation, 1);
}

ImagePtr imageFromAnyMat(const cv::Mat& m, double scale, ImageOrientation orientation) {
  if (m.empty()) return nullptr;
  cv::Mat bgra;
  switch (m.type()) {
    case CV_8UC4:
      return imageFromMat(m, scale, orientation);
    case CV_8UC3:
      cv::cvtColor(m, bgra, cv::COLOR_BGR2BGRA);
      break;
    case CV_8UC1:
      cv::cvtColor(m, bgra, cv::COLOR_GRAY2BGRA);
      break;
    default:
      return nullptr;
  }
  // Both conversions fill alpha with 255, so no later scan is needed.
  return imageOver(bgra, scale, orientation, 1);
}

// Scans once and stores the answer. Relaxed order is enough: threads that race here scan the same
// pixels and store the same value. A picture with no pixels counts as opaque.
bool isOpaque(const Image& image) {
  const Image::Storage& stored = *image.storage();
  signed char known = stored.opaque.load(std::memory_order_relaxed);
  if (known < 0) {
    known = 1;
    for (int y = 0; y < stored.bgra.rows && known; ++y) {
      const auto* row = stored.bgra.ptr<uint32_t>(y);
      uint32_t all = 0xFFFFFFFFu;
      // Alpha sits in the top byte, which stays 0xFF only if it is 0xFF in the whole row; alphas
      // FF and 80 leave 80.
      for (int x = 0; x < stored.bgra.cols; ++x) all &= row[x];
      known = (all >> 24) == 0xFF;
    }
    stored.opaque.store(known, std::memory_order_relaxed);
  }
  return known == 1;
}

// Never scans, so false can also mean that nobody has looked yet.
bool knownOpaque(const Image& image) {
  return image.storage()->opaque.load(std::memory_order_relaxed) == 1;
}

const cv::Mat& matOf(const Image& image) {
  return image.storage()->bgra;
}

// The pixels come back uninitialised or with an earlier picture in them, so the caller must write
// them all. Buffers from 1 MiB up, such as 512 x 512 BGRA, stay listed and become reusable once
// every outside Mat over them is gone.
cv::Mat reusablePixels(int rows, int cols, int type) {
  constexpr size_t kLarge = size_t(1) << 20, kKept = 4;
  if (rows <= 0 || cols <= 0 || size_t(rows) * size_t(cols) * CV_ELEM_SIZE(type) < kLarge)
    return cv::Mat(rows, cols, type);
  thread_local std::vector<cv::Mat> kept;  // the most recently handed out last
  for (size_t i = 0; i < kept.size(); ++i) {
    cv::Mat& m = kept[i];
    // Held by this list alone (its count cannot rise meanwhile: no one else has it).
    if (m.rows == rows && m.cols == cols && m.type() == type && m.u && CV_XADD(&m.u->refcount, 0) == 1) {
      // Take a second reference first, as m refers into the vector that erase is about to shift.
      cv::Mat found = m;
      kept.erase(kept.begin() + std::ptrdiff_t(i));
      kept.push_back(found);
      return found;
    }
  }
  cv::Mat fresh(rows, cols, type);
  // Drops the buffer handed out longest ago; a Mat still using it keeps its pixels alive.
  if (kept.size() >= kKept) kept.erase(kept.begin());
  kept.push_back(fresh);
  return fresh;
}

void turnQuarter(const cv::Mat& src, cv::Mat& dst, bool clockwise) {
  if (src.type() != CV_8UC4 || src.empty()) {
    cv::rotate(src, dst, clockwise ? cv::ROTATE_90_CLOCKWISE : cv::ROTATE_90_COUNTERCLOCKWISE);
    return;
  }
  const int rows = src.rows, cols = src.cols;
  if (dst.rows != cols || dst.cols != rows || dst.type() != src.type() || dst.datastart == src.datastart)
    dst = reusablePixels(cols, rows, src.type());
  // Pixel (r, c) of the turned picture: clockwise the source's (rows - 1 - c, r), counter-clockwise
  // its (c, cols - 1 - r).
  auto at = [&](int r, int c) -> uint32_t {
    return clockwise ? src.ptr<uint32_t>(rows - 1 - c)[r] : src.ptr<uint32_t>(c)[cols - 1 - r];
  };
  int r = 0;
#if defined(__SSE2__)
  // Four by four: four source rows of four pixels read, transposed, written as four rows of four.
  const auto load = [](const uint32_t* p) {
    // The cast only relabels the bits for the float transpose macro, converting nothing. Loads are
    // unaligned because a block may start at any pixel.
    return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  };
  const auto store = [](uint32_t* p, __m128 v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
  };
  // With 10 source columns this covers turned rows 0 to 7 and leaves 8 and 9 to the plain loop at
  // the end.
  for (; r + 4 <= cols; r += 4) {
    uint32_t* out[4];
    for (int k = 0; k < 4; ++k) out[k] = dst.ptr<uint32_t>(r + k);
    int c = 0;
    for (; c + 4 <= rows; c += 4) {
      __m128 a, b, e, f;
      if (clockwise) {
        // Source rows are read bottom up, so after the transpose each source column runs from
        // bottom to top along a turned row.
        a = load(src.ptr<uint32_t>(rows - 1 - c) + r), b = load(src.ptr<uint32_t>(rows - 2 - c) + r);
        e = load(src.ptr<uint32_t>(rows - 3 - c) + r), f = load(src.ptr<uint32_t>(rows - 4 - c) + r);
        _MM_TRANSPOSE4_PS(a, b, e, f);
        store(out[0] + c, a), store(out[1] + c, b), store(out[2] + c, e), store(out[3] + c, f);
      } else {
        // Turned row r comes from source column cols - 1 - r, so the rows are stored in reverse.
        // With 8 columns and r = 0, from is 4: column 4 goes to row 3 and column 7 to row 0.
        const int from = cols - 4 - r;
        a = load(src.ptr<uint32_t>(c) + from), b = load(src.ptr<uint32_t>(c + 1) + from);
        e = load(src.ptr<uint32_t>(c + 2) + from), f = load(src.ptr<uint32_t>(c + 3) + from);
        _MM_TRANSPOSE4_PS(a, b, e, f);
        store(out[3] + c, a), store(out[2] + c, b), store(out[1] + c, e), store(out[0] + c, f);
      }
    }
    for (; c < rows; ++c)
      for (int k = 0; k < 4; ++k) out[k][c] = at(r + k, c);
  }
#endif
  for (; r < cols; ++r) {
    uint32_t* out = dst.ptr<uint32_t>(r);
    for (int c = 0; c < rows; ++c) out[c] = at(r, c);
  }
}

cv::Mat orientMat(const cv::Mat& stored, ImageOrientation orientation) {
  cv::Mat out;
  switch (orientation) {
    case ImageOrientation::Up:
      // Shares the stored pixels, so writing to this result would change the image.
      return stored;
    case ImageOrientation::Down:
      cv::rotate(stored, out, cv::ROTATE_180);
      break;
    case ImageOrientation::Left:
      turnQuarter(stored, out, false);
      break;
    case ImageOrientation::Right:
      turnQuarter(stored, out, true);
      break;
    case ImageOrientation::UpMirrored:
      cv::flip(stored, out, 1);
      break;
    case ImageOrientation::DownMirrored:
      cv::flip(stored, out, 0);
      break;
    case ImageOrientation::LeftMirrored:
      cv::transpose(stored, out);
      break;
    // Mirrors across the other diagonal: source (r, c) lands at (cols - 1 - c, rows - 1 - r).
    case ImageOrientation::RightMirrored: {
      cv::Mat t;
      cv::transpose(stored, t);
      cv::rotate(t, out, cv::ROTATE_180);
      break;
    }
  }
  return out;
}

cv::Mat uprightBGRA(const Image& image) {
  return orientMat(matOf(image), image.imageOrientation());
}

cv::Mat uprightBGR(const Image& image) {
  cv::Mat out;
  // cvtColor rejects empty input, so an empty image yields an empty Mat. Alpha is dropped, not
  // blended in.
  if (!image.isEmpty()) cv::cvtColor(uprightBGRA(image), out, cv::COLOR_BGRA2BGR);
  return out;
}

cv::Mat uprightGrey(const Image& image) {
  cv::Mat out;
  if (!image.isEmpty()) cv::cvtColor(uprightBGRA(image), out, cv::COLOR_BGRA2GRAY);
  return out;
}

}  // namespace kit
