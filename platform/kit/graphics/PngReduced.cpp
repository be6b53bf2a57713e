// PNG pictures reduced as their rows are read, through libpng.
#include "kit/graphics/PngReduced.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <opencv2/core.hpp>
#include <vector>

namespace kit {
namespace {

// What the reader holds; on the heap, so that libpng's jump back to the reader finds it as it was.
struct Reading {
  std::string_view data;
  size_t at = 0;
  std::vector<png_byte> row;
  std::vector<int> columns;    // the reduced column of each of the picture's columns
  std::vector<uint64_t> sums;  // premultiplied blue, green, red and alpha of each reduced column
  std::vector<uint32_t> counts;
  cv::Mat reduced;
};

void readBytes(png_structp png, png_bytep into, png_size_t length) {
  auto* r = static_cast<Reading*>(png_get_io_ptr(png));
  if (length > r->data.size() - r->at) png_error(png, "the picture's bytes end early");
  std::memcpy(into, r->data.data() + r->at, length);
  r->at += length;
}

void quietWarning(png_structp, png_const_charp) {}
[[noreturn]] void quietError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

// Puts the sums of one reduced row into the picture, colours divided by alpha again.
void writeRow(Reading& r, int y) {
  auto* out = r.reduced.ptr<uint8_t>(y);
  for (int x = 0; x < r.reduced.cols; ++x) {
    const uint64_t* s = &r.sums[size_t(x) * 4];
    const uint64_t n = std::max<uint32_t>(1, r.counts[size_t(x)]);
    for (int c = 0; c < 3; ++c) out[x * 4 + c] = s[3] ? uint8_t(std::min<uint64_t>(255, (s[c] + s[3] / 2) / s[3])) : 0;
    out[x * 4 + 3] = uint8_t((s[3] + n / 2) / n);
  }
  std::fill(r.sums.begin(), r.sums.end(), 0);
  std::fill(r.counts.begin(), r.counts.end(), 0);
}

// Reads the picture into `r.reduced`; libpng's errors jump out of it (no object with a destructor
// lives in it).
bool readRows(png_structp png, png_infop info, Reading* r, int width, int height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, r, readBytes);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return false;
  // Palettes, grey levels of fewer than 8 bits and a transparent colour become 8-bit channels with
  // alpha; 16-bit channels are scaled to 8.
  const int type = png_get_color_type(png, info);
  png_set_expand(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) return false;
  width = int(std::min<png_uint_32>(w, png_uint_32(width)));
  height = int(std::min<png_uint_32>(h, png_uint_32(height)));
  r->row.resize(size_t(w) * 4);
  r->sums.assign(size_t(width) * 4, 0);
  r->counts.assign(size_t(width), 0);
  r->reduced.create(height, width, CV_8UC4);
  r->columns.resize(w);
  for (png_uint_32 x = 0; x < w; ++x) r->columns[x] = int(uint64_t(x) * uint64_t(width) / w);
  int y = 0;
  for (png_uint_32 source = 0; source < h; ++source) {
    png_read_row(png, r->row.data(), nullptr);
    const int target = int(uint64_t(source) * uint64_t(height) / h);
    if (target != y) {
      writeRow(*r, y);
      y = target;
    }
    const png_byte* p = r->row.data();
    for (png_uint_32 x = 0; x < w; ++x, p += 4) {
      const size_t column = size_t(r->columns[x]);
      uint64_t* s = &r->sums[column * 4];
      const uint32_t a = p[3];
      s[0] += p[0] * a;
      s[1] += p[1] * a;
      s[2] += p[2] * a;
      s[3] += a;
      ++r->counts[column];
    }
  }
  writeRow(*r, y);
  return true;
}

}  // namespace

bool readReducedPng(std::string_view data, int width, int height, cv::Mat& out) {
  if (width <= 0 || height <= 0 || data.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(data.data()), 0, 8))
    return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  auto reading = std::make_unique<Reading>();
  reading->data = data;
  const bool ok = readRows(png, info, reading.get(), width, height);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return false;
  out = reading->reduced;
  return true;
}

}  // namespace kit
