// A box filter in two passes, with the filter cairo builds for its GOOD filter and the places
// pixman samples it at: the same sums of the same weights, rounded once at the end. And the
// bilinear filter, with pixman's weights at pixman's places: the same pixels.
#include "kit/graphics/PictureScaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KIT_WIDE_VECTORS 1
#endif

namespace kit {
namespace {

#if defined(KIT_WIDE_VECTORS)
// The processor's 256-bit vectors, where it has them: eight floats at a time for the same
// multiplications and additions, in the same order, as the 128-bit code's four (no fused
// multiply-add), so the same pixels.
bool& wideAllowed() {
  static bool allowed = true;
  return allowed;
}
bool wideVectors() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has && wideAllowed();
}

// Four upright rows of a turned picture filtered across (the 128-bit loop of `rowAcross`): for each
// canvas column, the taps' four pixels side by side (one of each row) at `base + column + at`. With
// `kTaps` above 0 the number of taps is known, and their loop unrolled.
template <int kTaps>
__attribute__((target("avx2"))) void fourRowsAcrossWide(const uint8_t* base, size_t at, const size_t* starts,
                                                        const float* weights, const int* phase, int taps, int x0,
                                                        int x1, float* const outs[4]) {
  if (kTaps > 0) taps = kTaps;
  for (int x = x0; x < x1; ++x) {
    const float* wt = weights + size_t(phase[x]) * taps * 4;
    const size_t* col = starts + size_t(x) * taps;
    __m256 a01 = _mm256_setzero_ps(), a23 = a01;
    for (int t = 0; t < taps; ++t) {
      const uint8_t* p = base + col[t] + at;
      const __m256 f = _mm256_set1_ps(wt[t * 4]);
      const __m256 v01 = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
      const __m256 v23 =
          _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8))));
      a01 = _mm256_add_ps(a01, _mm256_mul_ps(v01, f));
      a23 = _mm256_add_ps(a23, _mm256_mul_ps(v23, f));
    }
    _mm_storeu_ps(outs[0] + size_t(x) * 4, _mm256_castps256_ps128(a01));
    _mm_storeu_ps(outs[1] + size_t(x) * 4, _mm256_extractf128_ps(a01, 1));
    _mm_storeu_ps(outs[2] + size_t(x) * 4, _mm256_castps256_ps128(a23));
    _mm_storeu_ps(outs[3] + size_t(x) * 4, _mm256_extractf128_ps(a23, 1));
  }
}

void fourRowsAcrossWide(const uint8_t* base, size_t at, const size_t* starts, const float* weights, const int* phase,
                        int taps, int x0, int x1, float* const outs[4]) {
  switch (taps) {
    case 2:
      return fourRowsAcrossWide<2>(base, at, starts, weights, phase, taps, x0, x1, outs);
    case 3:
      return fourRowsAcrossWide<3>(base, at, starts, weights, phase, taps, x0, x1, outs);
    case 4:
      return fourRowsAcrossWide<4>(base, at, starts, weights, phase, taps, x0, x1, outs);
    default:
      return fourRowsAcrossWide<0>(base, at, starts, weights, phase, taps, x0, x1, outs);
  }
}

template <int kCount>
__attribute__((target("avx2"))) inline __m256i bytesDownWide(const float* const* rows, const float* weights, int count,
                                                             size_t i, float toByte) {
  if (kCount > 0) count = kCount;
  __m256 acc = _mm256_mul_ps(_mm256_set1_ps(weights[0]), _mm256_loadu_ps(rows[0] + i));
  for (int t = 1; t < count; ++t)
    acc = _mm256_add_ps(acc, _mm256_mul_ps(_mm256_set1_ps(weights[t]), _mm256_loadu_ps(rows[t] + i)));
  const __m256 scaled = _mm256_add_ps(_mm256_mul_ps(acc, _mm256_set1_ps(toByte)), _mm256_set1_ps(0.5f));
  return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_set1_ps(255.0f), scaled));
}

// One canvas row from the rows filtered across that it reads (`count` of them, with their weights
// down, in the order of the taps): each channel's sum of weights times rows, begun at the first
// product as the plain loop's sum begun at 0 gives it, then rounded and cut to a byte.
template <int kCount>
__attribute__((target("avx2"))) void rowDownWide(const float* const* rows, const float* weights, int count, size_t n,
                                                 float toByte, uint8_t* line) {
  if (kCount > 0) count = kCount;
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i a = bytesDownWide<kCount>(rows, weights, count, i, toByte);
    const __m256i b = bytesDownWide<kCount>(rows, weights, count, i + 8, toByte);
    const __m128i lo = _mm_packs_epi32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
    const __m128i hi = _mm_packs_epi32(_mm256_castsi256_si128(b), _mm256_extracti128_si256(b, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) {
    float acc = weights[0] * rows[0][i];
    for (int t = 1; t < count; ++t) acc += weights[t] * rows[t][i];
    line[i] = uint8_t(std::min(255.0f, acc * toByte + 0.5f));
  }
}

void rowDownWide(const float* const* rows, const float* weights, int count, size_t n, float toByte, uint8_t* line) {
  switch (count) {
    case 2:
      return rowDownWide<2>(rows, weights, count, n, toByte, line);
    case 3:
      return rowDownWide<3>(rows, weights, count, n, toByte, line);
    case 4:
      return rowDownWide<4>(rows, weights, count, n, toByte, line);
    default:
      return rowDownWide<0>(rows, weights, count, n, toByte, line);
  }
}
#else
bool wideVectors() {
  return false;
}
#endif

}  // namespace

void allowWideVectors(bool allowed) {
#if defined(KIT_WIDE_VECTORS)
  wideAllowed() = allowed;
#else
  (void)allowed;
#endif
}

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

// The pixels of a picture and of the surface it is scaled into, both ARGB32 and not empty.
struct Planes {
  const uint8_t* src = nullptr;
  uint8_t* dst = nullptr;
  int sw = 0, sh = 0, w = 0, h = 0, srcStride = 0, dstStride = 0;

  Planes(cairo_surface_t* pixels, cairo_surface_t* out) {
    if (cairo_image_surface_get_format(pixels) != CAIRO_FORMAT_ARGB32 ||
        cairo_image_surface_get_format(out) != CAIRO_FORMAT_ARGB32)
      return;
    sw = cairo_image_surface_get_width(pixels), sh = cairo_image_surface_get_height(pixels);
    w = cairo_image_surface_get_width(out), h = cairo_image_surface_get_height(out);
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return;
    cairo_surface_flush(pixels);
    cairo_surface_flush(out);
    src = cairo_image_surface_get_data(pixels), dst = cairo_image_surface_get_data(out);
    srcStride = cairo_image_surface_get_stride(pixels), dstStride = cairo_image_surface_get_stride(out);
  }
  explicit operator bool() const { return src && dst; }
};

}  // namespace

bool scalePictureDown(cairo_surface_t* pixels, const cairo_matrix_t& toPicture, cairo_surface_t* out,
                      const CanvasPart* part) {
  // A picture turned a quarter is read as the upright picture its turn shows, through the mapping to
  // that one: turn 1, the upright pixel (r, c) is the stored (rows - 1 - c, r) (the canvas's x runs
  // against the stored rows); turn -1, it is the stored (c, cols - 1 - r).
  int turn = 0;
  if (toPicture.xx == 0 && toPicture.yy == 0 && toPicture.xy != 0 && toPicture.yx != 0) {
#if defined(__SSE2__)
    turn = toPicture.yx < 0 ? 1 : -1;
#else
    return false;
#endif
  } else if (toPicture.xy != 0 || toPicture.yx != 0 || toPicture.xx == 0 || toPicture.yy == 0) {
    return false;
  }
  const Planes planes(pixels, out);
  if (!planes) return false;
  const auto [src, dst, storedW, storedH, outW, outH, srcStride, dstStride] = planes;
  // The canvas filled, and the part of it that `out` holds.
  const int w = part ? part->width : outW, h = part ? part->height : outH;
  const int px = part ? part->x : 0, py = part ? part->y : 0;
  if (px < 0 || py < 0 || px + outW > w || py + outH > h) return false;
  cairo_matrix_t m = toPicture;
  if (turn == 1) {
    m = {-toPicture.yx, 0, 0, toPicture.xy, storedH - toPicture.y0, toPicture.x0};
  } else if (turn == -1) {
    m = {toPicture.yx, 0, 0, -toPicture.xy, toPicture.y0, storedW - toPicture.x0};
  }
  if (bilinearAlong(m.xx, m.x0) && bilinearAlong(m.yy, m.y0)) return false;
  const int sw = turn ? storedH : storedW, sh = turn ? storedW : storedH;  // the upright picture's size

  const Axis across(m.xx, m.x0, w), down(m.yy, m.y0, h);
  const bool wide = wideVectors();
  // The picture's columns each canvas pixel reads, its edges repeated beyond it: where their pixels
  // start in a row (a turned picture's: the stored row that holds its column).
  std::vector<size_t> columns(size_t(w) * across.taps);
  // A turned picture's upright rows are also read 64 at a time from a band: for each upright column,
  // its pixels of those rows side by side (256 bytes of one stored row), so that each stored row is
  // read once for every 64 rows rather than in pieces; `bandColumns` is where each column starts
  // there.
  constexpr int kBand = 64;
  std::vector<size_t> bandColumns(turn ? columns.size() : 0);
  int usedLo = sw, usedHi = -1;
  for (int x = px; x < px + outW; ++x)
    for (int t = 0; t < across.taps; ++t) {
      const int c = std::clamp(across.first[size_t(x)] + t, 0, sw - 1);
      const size_t i = size_t(x) * across.taps + t;
      columns[i] = turn == 0 ? size_t(c) * 4 : size_t(turn == 1 ? storedH - 1 - c : c) * size_t(srcStride);
      if (turn) bandColumns[i] = size_t(c) * kBand * 4;
      usedLo = std::min(usedLo, c), usedHi = std::max(usedHi, c);
    }

#if defined(__SSE2__)
  // The weights across as floats, each four times (one for each channel).
  std::vector<float> acrossWeights(across.weights.size() * 4);
  for (size_t i = 0; i < across.weights.size(); ++i) std::fill_n(&acrossWeights[i * 4], 4, float(across.weights[i]));
#endif

  // Rows of the picture filtered across, kept while the rows below them read them: each holds, for
  // every canvas column, the four channels' sums of pixels times 16.16 weights (exact in a float).
  // A turned picture's rows are filtered four at a time, from the four pixels side by side in the
  // stored rows, and kept with room for them.
  const int ring = down.taps + (turn ? 8 : 0);
  std::vector<float> filtered(size_t(ring) * w * 4);
  std::vector<int> held(size_t(ring), -1);
  // The upright pixel of a turned picture at a row and a column's start.
  auto turnedPixel = [&](int row, size_t column) {
    return src + column + size_t(turn == 1 ? row : storedW - 1 - row) * 4;
  };
#if defined(__SSE2__)
  std::vector<uint8_t> band(turn ? size_t(sw) * kBand * 4 : 0);
  int bandStart = -1;
  auto fillBand = [&](int b0) {
    for (int c = usedLo; c <= usedHi; ++c) {
      uint8_t* to = &band[size_t(c) * kBand * 4];
      if (turn == 1) {
        const uint8_t* from = src + size_t(storedH - 1 - c) * srcStride + size_t(b0) * 4;
        std::memcpy(to, from, kBand * 4);
        for (int l = 0; l < kBand * 4; l += 64)  // the next band's
          _mm_prefetch(reinterpret_cast<const char*>(from + kBand * 4 + l), _MM_HINT_T1);
      } else {
        // Upright row b0 + k is the stored column cols - 1 - b0 - k: the band's in reverse.
        const uint8_t* from = src + size_t(c) * srcStride + size_t(storedW - kBand - b0) * 4;
        for (int l = 0; l < kBand * 4; l += 64)
          _mm_prefetch(reinterpret_cast<const char*>(from - kBand * 4 + l), _MM_HINT_T1);
        for (int q = 0; q < kBand / 4; ++q) {
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + (kBand / 4 - 1 - q) * 16));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + q * 16), _mm_shuffle_epi32(v, 0x1B));
        }
      }
    }
    bandStart = b0;
  };
#endif
  auto rowAcross = [&](int row) -> const float* {
    float* out = &filtered[size_t(row % ring) * w * 4];
    if (held[size_t(row % ring)] == row) return out;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    if (turn != 0 && row - row % 4 + 4 <= sh) {
      // Four rows at once: rows r0 … r0 + 3 are four pixels side by side in the band, or in each
      // stored row (in reverse order for turn -1). The sums are each row's own, in the same order.
      const int r0 = row - row % 4, b0 = r0 - r0 % kBand;
      const bool banded = b0 + kBand <= sh;
      if (banded && bandStart != b0) fillBand(b0);
      float* outs[4];
      for (int k = 0; k < 4; ++k) {
        const int slot = (r0 + k) % ring;
        held[size_t(slot)] = r0 + k;
        outs[k] = &filtered[size_t(slot) * w * 4];
      }
      if (turn == -1 && !banded) std::swap(outs[0], outs[3]), std::swap(outs[1], outs[2]);
      const uint8_t* base = banded ? band.data() + size_t(r0 - b0) * 4 : src;
      const size_t at = banded ? 0 : size_t(turn == 1 ? r0 : storedW - 4 - r0) * 4;
      const std::vector<size_t>& starts = banded ? bandColumns : columns;
#if defined(KIT_WIDE_VECTORS)
      if (wide) {
        fourRowsAcrossWide(base, at, starts.data(), acrossWeights.data(), across.phase.data(), across.taps, px,
                           px + outW, outs);
        return out;
      }
#endif
      for (int x = px; x < px + outW; ++x) {
        const float* wt = &acrossWeights[size_t(across.phase[size_t(x)]) * across.taps * 4];
        const size_t* col = &starts[size_t(x) * across.taps];
        __m128 a0 = _mm_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
        for (int t = 0; t < across.taps; ++t) {
          const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + col[t] + at));
          const __m128i lo = _mm_unpacklo_epi8(four, zero), hi = _mm_unpackhi_epi8(four, zero);
          const __m128 f = _mm_loadu_ps(wt + t * 4);
          a0 = _mm_add_ps(a0, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)), f));
          a1 = _mm_add_ps(a1, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)), f));
          a2 = _mm_add_ps(a2, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)), f));
          a3 = _mm_add_ps(a3, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)), f));
        }
        _mm_storeu_ps(outs[0] + size_t(x) * 4, a0);
        _mm_storeu_ps(outs[1] + size_t(x) * 4, a1);
        _mm_storeu_ps(outs[2] + size_t(x) * 4, a2);
        _mm_storeu_ps(outs[3] + size_t(x) * 4, a3);
      }
      return out;
    }
#endif
    held[size_t(row % ring)] = row;
    const uint8_t* line = turn ? nullptr : src + size_t(row) * srcStride;
    auto pixelAt = [&](size_t column) { return turn ? turnedPixel(row, column) : line + column; };
    int x = px;
#if defined(__SSE2__)
    // A pixel's four channels at a time, in floats: every product and partial sum is a whole
    // number below 2^24 (255 times weights summing to 16.16's one), so the sums are the integers'.
    for (; x < px + outW; ++x) {
      const float* wt = &acrossWeights[size_t(across.phase[size_t(x)]) * across.taps * 4];
      const size_t* col = &columns[size_t(x) * across.taps];
      __m128 acc = _mm_setzero_ps();
      for (int t = 0; t < across.taps; ++t) {
        int32_t px;
        std::memcpy(&px, pixelAt(col[t]), 4);
        const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(px), zero), zero);
        acc = _mm_add_ps(acc, _mm_mul_ps(_mm_cvtepi32_ps(wide), _mm_loadu_ps(wt + t * 4)));
      }
      _mm_storeu_ps(out + size_t(x) * 4, acc);
    }
#endif
    for (; x < px + outW; ++x) {
      const int32_t* wt = across.weightsAt(x);
      const size_t* col = &columns[size_t(x) * across.taps];
      int32_t acc[4] = {0, 0, 0, 0};
      for (int t = 0; t < across.taps; ++t) {
        const uint8_t* p = pixelAt(col[t]);
        const int32_t f = wt[t];
        for (int c = 0; c < 4; ++c) acc[c] += int32_t(p[c]) * f;
      }
      float* o = out + size_t(x) * 4;
      for (int c = 0; c < 4; ++c) o[c] = float(acc[c]);
    }
    return out;
  };

  // The sums of the part's columns: the canvas's from column px on.
  std::vector<float> sum(size_t(outW) * 4);
  const size_t n = sum.size();
  constexpr float kToByte = 1.0f / 4294967296.0f;  // two 16.16 weights
  std::vector<const float*> rowsDown(size_t(down.taps));
  std::vector<float> weightsDown(size_t(down.taps));
  for (int y = py; y < py + outH; ++y) {
    const int32_t* wt = down.weightsAt(y);
#if defined(KIT_WIDE_VECTORS)
    if (wide) {
      // The rows stay where they are while the rest are filtered: the ring holds the taps and the
      // four rows filtered together round each.
      int count = 0;
      for (int t = 0; t < down.taps; ++t) {
        if (wt[t] == 0) continue;
        weightsDown[size_t(count)] = float(wt[t]);
        rowsDown[size_t(count++)] = rowAcross(std::clamp(down.first[size_t(y)] + t, 0, sh - 1)) + size_t(px) * 4;
      }
      rowDownWide(rowsDown.data(), weightsDown.data(), count, n, kToByte, dst + size_t(y - py) * dstStride);
      continue;
    }
#endif
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (int t = 0; t < down.taps; ++t) {
      if (wt[t] == 0) continue;
      const float f = float(wt[t]);
      const float* row = rowAcross(std::clamp(down.first[size_t(y)] + t, 0, sh - 1)) + size_t(px) * 4;
      for (size_t i = 0; i < n; ++i) sum[i] += f * row[i];
    }
    uint8_t* line = dst + size_t(y - py) * dstStride;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen channels at a time, rounded and cut as below (the sums are not negative).
    const __m128 toByte = _mm_set1_ps(kToByte), half = _mm_set1_ps(0.5f), most = _mm_set1_ps(255.0f);
    const auto bytes = [&](size_t at) {
      return _mm_cvttps_epi32(_mm_min_ps(most, _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&sum[at]), toByte), half)));
    };
    for (; i + 16 <= n; i += 16) {
      const __m128i lo = _mm_packs_epi32(bytes(i), bytes(i + 4)), hi = _mm_packs_epi32(bytes(i + 8), bytes(i + 12));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) line[i] = uint8_t(std::min(255.0f, sum[i] * kToByte + 0.5f));
  }
  cairo_surface_mark_dirty(out);
  return true;
}

namespace {

// cairo's conversion of a double to 16.16 fixed point: to the nearest, halves to even.
int32_t fixed16(double d) {
  return int32_t(uint32_t(int64_t(std::nearbyint(d * 65536.0))));
}

// Whether cairo takes the matrix for one of unit scale (its determinant within a 24.8 unit of ±1).
bool unityScale(const cairo_matrix_t& m) {
  constexpr double kEpsilon = 1.0 / 256;
  const double det = m.xx * m.yy - m.xy * m.yx;
  return std::abs(det * det - 1.0) < kEpsilon && ((std::abs(m.xy) < kEpsilon && std::abs(m.yx) < kEpsilon) ||
                                                  (std::abs(m.xx) < kEpsilon && std::abs(m.yy) < kEpsilon));
}

bool wholeIn24_8(double v) {
  return (std::llround(v * 256) & 0xff) == 0;
}

// Where pixman samples one axis of the bilinear filter: for each pixel of the canvas along it, the
// two pixels of the picture it reads (their edges repeated beyond it) and the weight of the second
// (of 128).
struct BilinearAxis {
  std::vector<int> first, second;
  std::vector<int16_t> weight;
  std::vector<int32_t> pair;  // the two weights, the first's in the low half

  // `step` and `start` are pixman's transform along the axis (16.16), `offset` the whole pixels
  // cairo moves the canvas's pixels by before it.
  BilinearAxis(int32_t step, int32_t start, int offset, int n, int size) {
    first.resize(size_t(n)), second.resize(size_t(n)), weight.resize(size_t(n)), pair.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
      // The pixel's centre transformed, rounded as pixman rounds it, less half a pixel.
      const int64_t centre = (int64_t(i) + offset) * kOne + kOne / 2;
      const int32_t at = int32_t((int64_t(step) * centre + int64_t(start) * kOne + 0x8000) >> 16) - kOne / 2;
      const int whole = at >> 16;  // (the floor: an arithmetic shift)
      weight[size_t(i)] = int16_t((at >> 9) & 0x7f);
      first[size_t(i)] = std::clamp(whole, 0, size - 1);
      second[size_t(i)] = std::clamp(whole + 1, 0, size - 1);
      pair[size_t(i)] = (int32_t(weight[size_t(i)]) << 16) | (128 - weight[size_t(i)]);
    }
  }
};

}  // namespace

bool scalePictureBilinear(cairo_surface_t* pixels, const cairo_matrix_t& patternMatrix, cairo_filter_t filter,
                          cairo_surface_t* out) {
  cairo_matrix_t m = patternMatrix;
  if (m.xy != 0 || m.yx != 0 || m.xx == 0 || m.yy == 0) return false;
  if (filter != CAIRO_FILTER_BILINEAR &&
      !(filter == CAIRO_FILTER_GOOD && bilinearAlong(m.xx, m.x0) && bilinearAlong(m.yy, m.y0)))
    return false;
  // Pixel for pixel (as cairo judges it), cairo copies the nearest pixels.
  if (unityScale(m) && wholeIn24_8(m.x0) && wholeIn24_8(m.y0)) return false;
  const Planes planes(pixels, out);
  if (!planes) return false;
  const auto [src, dst, sw, sh, w, h, srcStride, dstStride] = planes;
  // Places in the picture beyond what 16.16 fixed point holds: left to cairo.
  const auto fits = [](double scale, double offset, int n) {
    return std::max(std::abs(offset), std::abs(scale * n + offset)) < 16384 && n < 16384;
  };
  if (!fits(m.xx, m.x0, w) || !fits(m.yy, m.y0, h)) return false;

  // cairo moves the canvas's pixels by whole pixels first, so that the transform's own translation
  // stays small; along an unturned axis this is the solution of |x| = |x·scale + offset| nearest 0.
  int ox = 0, oy = 0;
  if (m.x0 != 0 || m.y0 != 0) {
    double tx = m.x0, ty = m.y0;
    double norm = std::max(std::abs(tx), std::abs(ty));
    for (int i = -1; i < 2; i += 2) {
      for (int j = -1; j < 2; j += 2) {
        double den = (m.xx + i) * (m.yy + j) - m.xy * m.yx;
        if (std::abs(den) < std::numeric_limits<double>::epsilon()) continue;
        double x = m.y0 * m.xy - m.x0 * (m.yy + j);
        double y = m.x0 * m.yx - m.y0 * (m.xx + i);
        den = 1 / den;
        x *= den;
        y *= den;
        const double n = std::max(std::abs(x), std::abs(y));
        if (norm > n) norm = n, tx = x, ty = y;
      }
    }
    tx = std::floor(tx), ty = std::floor(ty);
    ox = -int(tx), oy = -int(ty);
    cairo_matrix_translate(&m, tx, ty);
  }
  // The transform in 16.16, its translation corrected until it agrees with cairo's at the middle of
  // the canvas.
  const int32_t xx = fixed16(m.xx), yy = fixed16(m.yy);
  int32_t x0 = fixed16(m.x0), y0 = fixed16(m.y0);
  cairo_matrix_t inverse = m;
  if (!unityScale(m) && cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS) {
    const double xc = w / 2.0, yc = h / 2.0;
    for (int round = 0; round < 5; ++round) {
      const int64_t vx = (int64_t(xx) * fixed16(xc) + int64_t(x0) * kOne + 0x8000) >> 16;
      const int64_t vy = (int64_t(yy) * fixed16(yc) + int64_t(y0) * kOne + 0x8000) >> 16;
      double x = double(vx) / kOne, y = double(vy) / kOne;
      cairo_matrix_transform_point(&inverse, &x, &y);
      x -= xc, y -= yc;
      cairo_matrix_transform_distance(&m, &x, &y);
      const int32_t dx = fixed16(x), dy = fixed16(y);
      x0 -= dx, y0 -= dy;
      if (dx == 0 && dy == 0) break;
    }
  }

  const BilinearAxis across(xx, x0, ox, w, sw), down(yy, y0, oy, h, sh);

  // Each canvas row: the two rows of the picture it reads mixed (channels times 128), then each
  // pixel from the two columns it reads, (a·(128 − t) + b·t) >> 14 as pixman reckons it.
  const int lo = *std::min_element(across.first.begin(), across.first.end());
  const int hi = *std::max_element(across.second.begin(), across.second.end());
  std::vector<int16_t> mixed(size_t(sw) * 4);
  for (int y = 0; y < h; ++y) {
    const uint8_t* top = src + size_t(down.first[size_t(y)]) * srcStride;
    const uint8_t* bottom = src + size_t(down.second[size_t(y)]) * srcStride;
    const int b = down.weight[size_t(y)], t = 128 - b;
    int i = lo * 4;
    const int end = (hi + 1) * 4;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), wt = _mm_set1_epi16(int16_t(t)), wb = _mm_set1_epi16(int16_t(b));
    for (; i + 16 <= end; i += 16) {
      const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
      const __m128i first = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(up, zero), wt),
                                          _mm_mullo_epi16(_mm_unpacklo_epi8(low, zero), wb));
      const __m128i second = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(up, zero), wt),
                                           _mm_mullo_epi16(_mm_unpackhi_epi8(low, zero), wb));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&mixed[size_t(i)]), first);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&mixed[size_t(i) + 8]), second);
    }
#endif
    for (; i < end; ++i) mixed[size_t(i)] = int16_t(top[i] * t + bottom[i] * b);
    auto* line = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstStride);
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: each pixel's two columns side by side, times their weights.
    const auto sums = [&](int at, __m128i weights) {
      const __m128i l = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&mixed[size_t(across.first[size_t(at)]) * 4]));
      const __m128i r =
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&mixed[size_t(across.second[size_t(at)]) * 4]));
      return _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(l, r), weights), 14);
    };
    for (; x + 4 <= w; x += 4) {
      const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&across.pair[size_t(x)]));
      const __m128i a = sums(x, _mm_shuffle_epi32(weights, 0x00)), b = sums(x + 1, _mm_shuffle_epi32(weights, 0x55));
      const __m128i c = sums(x + 2, _mm_shuffle_epi32(weights, 0xaa)),
                    d = sums(x + 3, _mm_shuffle_epi32(weights, 0xff));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x),
                       _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
    }
    for (; x < w; ++x) {
      const __m128i a = sums(x, _mm_shuffle_epi32(_mm_cvtsi32_si128(across.pair[size_t(x)]), 0));
      const __m128i words = _mm_packs_epi32(a, a);
      line[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    }
#else
    for (; x < w; ++x) {
      const int16_t* l = &mixed[size_t(across.first[size_t(x)]) * 4];
      const int16_t* r = &mixed[size_t(across.second[size_t(x)]) * 4];
      const int wr = across.pair[size_t(x)] >> 16, wl = 128 - wr;
      uint8_t* p = reinterpret_cast<uint8_t*>(line + x);
      for (int c = 0; c < 4; ++c) p[c] = uint8_t((int32_t(l[c]) * wl + int32_t(r[c]) * wr) >> 14);
    }
#endif
  }
  cairo_surface_mark_dirty(out);
  return true;
}

}  // namespace kit
