/*
 * Smooths a picture while keeping its edges, by recursive passes along rows and columns. The
 * stored pixels are copied to a premultiplied RGBA buffer, and two copies of it are smoothed in
 * opposite orders by smoothOrder(). Their average is written back into the buffer, which then
 * becomes a new picture. classRawData_ points into that buffer only during a call, so an instance
 * can't serve two calls at once.
 */
#include "photo/filters/ImageProcessingBEEPS.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <opencv2/core.hpp>
#include <vector>

#include "kit/core/Log.h"
#include "kit/graphics/ImageCV.h"

namespace {

constexpr double kSpatialDecay = 0.1;

// One smoothing of lines of float values: the progressive pass, the gain and the regressive pass
// on three copies, combined. Every step is computed in double from the stored floats.
struct LineSmoother {
  // d is the weight of the neighbour on flat ground, rho is 1 + d, and c is -0.5 / sigma². With
  // the decay of 0.1, d is 0.9 and rho 1.9.
  double d, rho, c;

  // Runs forward in place, so x[i - 1] is already smoothed. Stored results are scaled by 1 / rho,
  // and multiplying by rho makes them comparable with the raw x[i]. A large difference m drives mu
  // towards 0 and the average starts afresh, which keeps the edge; m = 0 gives mu = d. Needs n of
  // at least 1.
  void progressive(float* x, int n) const {
    x[0] = static_cast<float>(x[0] / rho);
    for (int i = 1; i < n; ++i) {
      double m = static_cast<double>(x[i]) - rho * x[i - 1];
      double mu = d * std::exp(c * m * m);
      x[i] = static_cast<float>(x[i - 1] * mu + x[i] * (1.0 - mu) / rho);
    }
  }
  // The mirror image of progressive(), running from the last value to the first.
  void regressive(float* x, int n) const {
    x[n - 1] = static_cast<float>(x[n - 1] / rho);
    for (int i = n - 2; i >= 0; --i) {
      double m = static_cast<double>(x[i]) - rho * x[i + 1];
      double mu = d * std::exp(c * m * m);
      x[i] = static_cast<float>(x[i + 1] * mu + x[i] * (1.0 - mu) / rho);
    }
  }
  // The share of the centre value on flat ground, (1 - d) / (1 + d). Both passes contain it, so
  // line() subtracts it once.
  void gain(float* x, int n) const {
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(x[i] * (1.0 - d) / (1.0 + d));
  }
  // Smooths `n` values lying `stride` apart in `plane`, in place.
  void line(float* plane, int n, int stride, std::vector<float>& p, std::vector<float>& g,
            std::vector<float>& r) const {
    for (int i = 0; i < n; ++i) p[i] = g[i] = r[i] = plane[static_cast<size_t>(i) * stride];
    progressive(p.data(), n);
    gain(g.data(), n);
    regressive(r.data(), n);
    // On a flat line of 100 each pass gives 100 / 1.9 = 52.63 and the gain 5.26, so 52.63 + 52.63
    // - 5.26 returns 100.
    for (int i = 0; i < n; ++i) {
      float difference = p[i] - g[i];
      plane[static_cast<size_t>(i) * stride] = r[i] + difference;
    }
  }
};

// Runs one order over the colour channels of a working bitmap in place: rows then columns, or
// columns then rows. Alpha bytes are left as they are.
void smoothOrder(unsigned char* rgba, int width, int height, const LineSmoother& smoother, bool rowsFirst) {
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<float> plane(count);
  // Sized for the longer side, so the same scratch buffers serve rows and columns.
  std::vector<float> p(std::max(width, height)), g(p.size()), r(p.size());
  for (int channel = 0; channel < 3; ++channel) {
    // The channel stays in float through both directions, so rounding to bytes happens once, at
    // the end.
    for (size_t i = 0; i < count; ++i) plane[i] = rgba[i * 4 + channel];
    auto rows = [&] {
      for (int y = 0; y < height; ++y) smoother.line(plane.data() + static_cast<size_t>(y) * width, width, 1, p, g, r);
    };
    auto columns = [&] {
      // Column x starts at offset x, and its values lie one row, width floats, apart.
      for (int x = 0; x < width; ++x) smoother.line(plane.data() + x, height, width, p, g, r);
    };
    if (rowsFirst) {
      rows();
      columns();
    } else {
      columns();
      rows();
    }
    for (size_t i = 0; i < count; ++i) {
      float v = plane[i];
      // Truncation toward zero; values stay within 0–255 for inputs in range, and anything else
      // (a spread of 0 makes no number) is held to the byte range.
      rgba[i * 4 + channel] = v >= 0 && v <= 255 ? static_cast<unsigned char>(v) : (v > 255 ? 255 : 0);
    }
  }
}

}  // namespace

std::unique_ptr<unsigned char[]> ImageProcessingBEEPS::copyRGBAsFromImage(const kit::Image& image) {
  if (image.isEmpty()) return nullptr;
  const cv::Mat& bgra = kit::matOf(image);
  const int width = bgra.cols, height = bgra.rows;
  auto bytes = std::make_unique<unsigned char[]>(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const auto* in = bgra.ptr<cv::Vec4b>(y);
    unsigned char* out = bytes.get() + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const unsigned a = in[x][3];
      // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
      auto premultiply = [a](unsigned v) { return static_cast<unsigned char>((v * a + 127) / 255); };
      out[x * 4 + 0] = premultiply(in[x][2]);
      out[x * 4 + 1] = premultiply(in[x][1]);
      out[x * 4 + 2] = premultiply(in[x][0]);
      out[x * 4 + 3] = static_cast<unsigned char>(a);
    }
  }
  return bytes;
}

kit::ImagePtr ImageProcessingBEEPS::createImageFromRGBAs(std::unique_ptr<unsigned char[]> bytes, int width,
                                                         int height) {
  if (!bytes || width <= 0 || height <= 0) return nullptr;
  cv::Mat bgra(height, width, CV_8UC4);
  for (int y = 0; y < height; ++y) {
    const unsigned char* in = bytes.get() + static_cast<size_t>(y) * width * 4;
    auto* out = bgra.ptr<cv::Vec4b>(y);
    for (int x = 0; x < width; ++x) {
      const unsigned a = in[x * 4 + 3];
      // Undoes the premultiplication, with no colour at alpha 0 to avoid dividing by zero. 100 at
      // alpha 128 gives 25564 / 128 = 199. Smoothing changes colour but not alpha, so a colour can
      // exceed its alpha: 130 at 128 would give 259 and is held to 255.
      auto straight = [a](unsigned v) {
        if (a == 0) return static_cast<unsigned char>(0);
        return static_cast<unsigned char>(std::min(255u, (v * 255 + a / 2) / a));
      };
      out[x] = cv::Vec4b(straight(in[x * 4 + 2]), straight(in[x * 4 + 1]), straight(in[x * 4 + 0]),
                         static_cast<unsigned char>(a));
    }
  }
  // The pixels have been copied to bgra, so the buffer is freed here and does not live on with the
  // picture.
  bytes.reset();
  kit::logInfo("providerReleaseDataIBEEPS");
  return kit::imageFromMat(bgra);
}

kit::ImagePtr ImageProcessingBEEPS::imageProcessingBEEPS(const kit::ImagePtr& image, double sigma) {
  if (!image || image->isEmpty()) return nullptr;
  char line[64];
  std::snprintf(line, sizeof line, "www = %f", image->size().width);
  kit::logInfo(line);
  std::snprintf(line, sizeof line, "hhh = %f", image->size().height);
  kit::logInfo(line);

  const int width = image->pixelWidth(), height = image->pixelHeight();
  const size_t bytesCount = static_cast<size_t>(width) * height * 4;
  auto raw = copyRGBAsFromImage(*image);
  classRawData_ = raw.get();

  const double d = 1 - kSpatialDecay;
  const LineSmoother smoother{d, 1 + d, -0.5 / (sigma * sigma)};
  std::vector<unsigned char> first(raw.get(), raw.get() + bytesCount);
  // Copied before any smoothing, so both orders start from the same pixels.
  std::vector<unsigned char> second(first);
  smoothOrder(first.data(), width, height, smoother, true);
  smoothOrder(second.data(), width, height, smoother, false);
  // The bytes are summed as int, so 255 + 255 doesn't overflow; the shift rounds down, 101 and 100
  // giving 100. Alpha is equal in both copies and comes out unchanged.
  for (size_t i = 0; i < bytesCount; ++i) classRawData_[i] = static_cast<unsigned char>((first[i] + second[i]) >> 1);
  auto result = createImageFromRGBAs(std::move(raw), width, height);
  classRawData_ = nullptr;  // the bytes went to the result
  return result;
}
