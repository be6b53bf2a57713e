// PNG written for speed: the rows filtered by PNG's "up" filter and deflated by libdeflate at its
// fastest level, the whole picture in one IDAT chunk.
#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "kit/graphics/FastPng.h"
#include "kit/graphics/ImageCV.h"

namespace kit {
namespace {

void put32(std::string& out, uint32_t v) {
  const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  out.append(b, 4);
}

// A chunk: its length, its type and data, and the CRC of the type and data.
void putChunk(std::string& out, const char type[4], const uint8_t* data, size_t size) {
  put32(out, uint32_t(size));
  const size_t start = out.size();
  out.append(type, 4);
  out.append(reinterpret_cast<const char*>(data), size);
  put32(out, uint32_t(libdeflate_crc32(0, out.data() + start, size + 4)));
}

}  // namespace

std::optional<std::string> fastPngRepresentation(const Image& image) {
  if (image.isEmpty()) return std::nullopt;
  const cv::Mat bgra = uprightBGRA(image);
  const bool opaque = isOpaque(image);
  const int channels = opaque ? 3 : 4;
  const size_t width = size_t(bgra.cols), rowBytes = width * size_t(channels);
  // Each row: its filter byte (2, "up"), then each byte less the byte above it (modulo 256).
  std::vector<uint8_t> filtered((rowBytes + 1) * size_t(bgra.rows));
  std::vector<uint8_t> above(rowBytes, 0), row(rowBytes);
  for (int y = 0; y < bgra.rows; ++y) {
    const uint8_t* in = bgra.ptr<uint8_t>(y);
    if (opaque) {
      for (size_t x = 0; x < width; ++x, in += 4) row[3 * x] = in[2], row[3 * x + 1] = in[1], row[3 * x + 2] = in[0];
    } else {
      for (size_t x = 0; x < width; ++x, in += 4)
        row[4 * x] = in[2], row[4 * x + 1] = in[1], row[4 * x + 2] = in[0], row[4 * x + 3] = in[3];
    }
    uint8_t* out = filtered.data() + size_t(y) * (rowBytes + 1);
    out[0] = 2;
    for (size_t i = 0; i < rowBytes; ++i) out[i + 1] = uint8_t(row[i] - above[i]);
    above.swap(row);
  }
  std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
      libdeflate_alloc_compressor(1), libdeflate_free_compressor);
  if (!compressor) return std::nullopt;
  std::vector<uint8_t> deflated(libdeflate_zlib_compress_bound(compressor.get(), filtered.size()));
  const size_t size =
      libdeflate_zlib_compress(compressor.get(), filtered.data(), filtered.size(), deflated.data(), deflated.size());
  if (size == 0) return std::nullopt;

  std::string png("\x89PNG\r\n\x1a\n", 8);
  png.reserve(png.size() + size + 64);
  uint8_t header[13];
  const uint32_t w = uint32_t(bgra.cols), h = uint32_t(bgra.rows);
  const uint8_t sides[8] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                            uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h)};
  std::memcpy(header, sides, 8);
  header[8] = 8;                             // bits a channel
  header[9] = opaque ? 2 : 6;                // colour, or colour with alpha
  header[10] = header[11] = header[12] = 0;  // deflate, adaptive filtering, not interlaced
  putChunk(png, "IHDR", header, sizeof header);
  putChunk(png, "IDAT", deflated.data(), size);
  const uint8_t none[1] = {0};
  putChunk(png, "IEND", none, 0);
  return png;
}

}  // namespace kit
