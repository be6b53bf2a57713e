// A box filter in two passes, with the filter cairo builds for its GOOD filter and the places
// pixman samples it at: the same sums of the same weights, rounded once at the end.
#include "kit/graphics/PictureScaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kit {
namespace {

constexpr int32_t kOne = 1 << 16;  // 1 in 16.16 fixed point

// The share of the pixel at x that a box r pixels wide centred at 0 covers.
double boxKernel(double x, double r) {
  return std::max(0.0, std::min(std::min(r, 1.0), std::min((r + 1) / 2 - x, (r + 1) / 2 + x)));
}

// Whether cairo draws a pattern with this scale and offset along an axis (device to pattern) with
// its bilinear filter rather than the box filter: scaled by more than three quarters, or by half
// exactly from a whole pixel.
bool bilinearAlong(double scale, double offset) {
  const double h = scale * scale;
  if (h < 1.0 / (0.75 * 0.75)) return true;
  return h > 3.99 && h < 4.01 && (std::llround(offset * 256) & 0xff) == 0;  // (cairo's 24.8 fixed point)
}

// One direction of the filter: for each pixel of the canvas along it, the first of the picture's
// pixels it reads and where its weights start (`taps` of them, 16.16, summing to one).
struct Axis {
  int taps = 0;
  std::vector<int32_t> weights;  // per phase
  std::vector<int> first;        // per canvas pixel
  std::vector<int> phase;        // per canvas pixel

  Axis(double scale, double offset, int n) {
    double r = std::abs(scale);
    r = std::min(r, 16.0);         // cairo's limit on the filter's size
    if (r < 1 / 0.75) r = 1;       // (where only the other axis is scaled down this far)
    taps = int(std::ceil(r + 1));  // the box filter's width
    int bits = 0;
    while (r * (1 << bits) <= 128.0) ++bits;
    const int phases = 1 << bits;
    weights.resize(size_t(phases) * taps);
    for (int i = 0; i < phases; ++i) {
      int32_t* w = &weights[size_t(i) * taps];
      const double frac = (i + 0.5) / phases;
      const double x1 = std::ceil(frac - taps / 2.0 - 0.5) - frac + 0.5;  // the centre of the first pixel
      double total = 0;
      for (int j = 0; j < taps; ++j) {
        const double v = boxKernel(x1 + j, r);
        total += v;
        w[j] = int32_t(v * 65536.0);
      }
      int32_t sum = 0;
      for (int j = 0; j < taps; ++j) sum += (w[j] = int32_t(w[j] * (1 / total)));
      w[taps / 2] += kOne - sum;  // what rounding lost goes to the middle
    }
    // Where pixman samples: the transform in 16.16, exact at the middle of the canvas.
    const int shift = 16 - bits;
    const int64_t half = (int64_t(1) << shift) >> 1;
    const int64_t offTaps = ((int64_t(taps) << 16) - kOne) >> 1;
    const double centre = n / 2.0;
    const int64_t step = std::llround(scale * 65536.0);
    const int64_t atCentre = std::llround((scale * centre + offset) * 65536.0);
    first.resize(size_t(n));
    phase.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
      const int64_t v = atCentre + std::llround((i + 0.5 - centre) * double(step));
      const int64_t x = ((v >> shift) << shift) + half;  // the middle of its phase
      phase[size_t(i)] = int((x & 0xffff) >> shift);
      first[size_t(i)] = int((x - 1 - offTaps) >> 16);
    }
  }
  const int32_t* weightsAt(int i) const { return &weights[size_t(phase[size_t(i)]) * taps]; }
};

}  // namespace

bool scalePictureDown(cairo_surface_t* pixels, const cairo_matrix_t& toPicture, cairo_surface_t* out) {
  if (toPicture.xy != 0 || toPicture.yx != 0 || toPicture.xx == 0 || toPicture.yy == 0) return false;
  if (bilinearAlong(toPicture.xx, toPicture.x0) && bilinearAlong(toPicture.yy, toPicture.y0)) return false;
  if (cairo_image_surface_get_format(pixels) != CAIRO_FORMAT_ARGB32 ||
      cairo_image_surface_get_format(out) != CAIRO_FORMAT_ARGB32)
    return false;
  const int sw = cairo_image_surface_get_width(pixels), sh = cairo_image_surface_get_height(pixels);
  const int w = cairo_image_surface_get_width(out), h = cairo_image_surface_get_height(out);
  if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return false;
  cairo_surface_flush(pixels);
  cairo_surface_flush(out);
  const uint8_t* src = cairo_image_surface_get_data(pixels);
  uint8_t* dst = cairo_image_surface_get_data(out);
  if (!src || !dst) return false;
  const int srcStride = cairo_image_surface_get_stride(pixels), dstStride = cairo_image_surface_get_stride(out);

  const Axis across(toPicture.xx, toPicture.x0, w), down(toPicture.yy, toPicture.y0, h);
  // The picture's columns each canvas pixel reads, its edges repeated beyond it.
  std::vector<int> columns(size_t(w) * across.taps);
  for (int x = 0; x < w; ++x)
    for (int t = 0; t < across.taps; ++t)
      columns[size_t(x) * across.taps + t] = std::clamp(across.first[size_t(x)] + t, 0, sw - 1) * 4;

  // Rows of the picture filtered across, kept while the rows below them read them: each holds, for
  // every canvas column, the four channels' sums of pixels times 16.16 weights (exact in a float).
  const int ring = down.taps;
  std::vector<float> filtered(size_t(ring) * w * 4);
  std::vector<int> held(size_t(ring), -1);
  auto rowAcross = [&](int row) -> const float* {
    float* out = &filtered[size_t(row % ring) * w * 4];
    if (held[size_t(row % ring)] == row) return out;
    held[size_t(row % ring)] = row;
    const uint8_t* line = src + size_t(row) * srcStride;
    for (int x = 0; x < w; ++x) {
      const int32_t* wt = across.weightsAt(x);
      const int* col = &columns[size_t(x) * across.taps];
      int32_t acc[4] = {0, 0, 0, 0};
      for (int t = 0; t < across.taps; ++t) {
        const uint8_t* p = line + col[t];
        const int32_t f = wt[t];
        for (int c = 0; c < 4; ++c) acc[c] += int32_t(p[c]) * f;
      }
      float* o = out + size_t(x) * 4;
      for (int c = 0; c < 4; ++c) o[c] = float(acc[c]);
    }
    return out;
  };

  std::vector<float> sum(size_t(w) * 4);
  const size_t n = sum.size();
  constexpr float kToByte = 1.0f / 4294967296.0f;  // two 16.16 weights
  for (int y = 0; y < h; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    const int32_t* wt = down.weightsAt(y);
    for (int t = 0; t < down.taps; ++t) {
      if (wt[t] == 0) continue;
      const float f = float(wt[t]);
      const float* row = rowAcross(std::clamp(down.first[size_t(y)] + t, 0, sh - 1));
      for (size_t i = 0; i < n; ++i) sum[i] += f * row[i];
    }
    uint8_t* line = dst + size_t(y) * dstStride;
    for (size_t i = 0; i < n; ++i) line[i] = uint8_t(std::min(255.0f, sum[i] * kToByte + 0.5f));
  }
  cairo_surface_mark_dirty(out);
  return true;
}

}  // namespace kit
