// Decoding and encoding of kit::Image through OpenCV's codecs, with the EXIF orientation of JPEG;
// GIF through kit::gif.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include <cstring>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/core/Limits.h"
#include "kit/core/Log.h"
#include "kit/graphics/DecodeCheck.h"
#include "kit/graphics/Gif.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/PictureLimit.h"
#include "kit/graphics/PngReduced.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"

namespace kit {
namespace {

// EXIF orientation values (1–8) and the platform's tags.
constexpr ImageOrientation kFromExif[9] = {ImageOrientation::Up,           ImageOrientation::Up,
                                           ImageOrientation::UpMirrored,   ImageOrientation::Down,
                                           ImageOrientation::DownMirrored, ImageOrientation::LeftMirrored,
                                           ImageOrientation::Right,        ImageOrientation::RightMirrored,
                                           ImageOrientation::Left};

int toExif(ImageOrientation o) {
  for (int v = 1; v <= 8; ++v) {
    if (kFromExif[v] == o) return v;
  }
  return 1;
}

uint16_t read16(const uint8_t* p, bool big) {
  return big ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}
uint32_t read32(const uint8_t* p, bool big) {
  return big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
             : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// A tag of the first directory of a TIFF block (SHORT or LONG value), nothing when absent or
// malformed.
std::optional<uint32_t> tiffTag(const uint8_t* t, size_t n, uint16_t tag) {
  if (n < 8) return std::nullopt;
  bool big;
  if (t[0] == 'M' && t[1] == 'M')
    big = true;
  else if (t[0] == 'I' && t[1] == 'I')
    big = false;
  else
    return std::nullopt;
  uint32_t ifd = read32(t + 4, big);
  if (ifd > n - 2 || ifd + 2 > n) return std::nullopt;
  uint16_t count = read16(t + ifd, big);
  for (uint32_t i = 0; i < count; ++i) {
    size_t e = ifd + 2 + size_t(i) * 12;
    if (e + 12 > n) return std::nullopt;
    if (read16(t + e, big) == tag) {
      const uint16_t type = read16(t + e + 2, big);
      if (type == 3) return read16(t + e + 8, big);
      if (type == 4) return read32(t + e + 8, big);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The orientation tag of a TIFF block (the body of an EXIF segment), 0 when absent or malformed.
int tiffOrientation(const uint8_t* t, size_t n) {
  auto v = tiffTag(t, n, 0x0112);
  return v && *v >= 1 && *v <= 8 ? int(*v) : 0;
}

// The frame size of JPEG bytes: the first start-of-frame segment before the image data.
std::optional<PixelSize> jpegSize(const uint8_t* p, size_t n) {
  size_t i = 2;
  while (i + 4 <= n) {
    if (p[i] != 0xFF) return std::nullopt;
    uint8_t marker = p[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;
    size_t len = size_t(p[i + 2]) << 8 | p[i + 3];
    if (len < 2 || i + 2 + len > n) return std::nullopt;
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (len < 7) return std::nullopt;
      return PixelSize{read16(p + i + 7, true), read16(p + i + 5, true)};
    }
    i += 2 + len;
  }
  return std::nullopt;
}

// The EXIF orientation of JPEG bytes, 0 when they carry none.
int jpegExifOrientation(std::string_view data) {
  auto* p = reinterpret_cast<const uint8_t*>(data.data());
  size_t n = data.size(), i = 2;
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return 0;
  while (i + 4 <= n) {
    if (p[i] != 0xFF) return 0;
    uint8_t marker = p[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return 0;  // image data starts: no more headers
    size_t len = size_t(p[i + 2]) << 8 | p[i + 3];
    if (len < 2 || i + 2 + len > n) return 0;
    if (marker == 0xE1 && len >= 8 && std::string_view(data.data() + i + 4, 6) == std::string_view("Exif\0\0", 6)) {
      if (int v = tiffOrientation(p + i + 10, len - 8)) return v;
    }
    i += 2 + len;
  }
  return 0;
}

// An APP1 segment holding only the orientation tag.
std::string exifSegment(int orientation) {
  const uint8_t seg[] = {0xFF, 0xE1,
                         0x00, 0x22,
                         'E',  'x',
                         'i',  'f',
                         0,    0,  // marker, length 34
                         'M',  'M',
                         0x00, 0x2A,
                         0x00, 0x00,
                         0x00, 0x08,  // TIFF header, IFD at 8
                         0x00, 0x01,  // one entry
                         0x01, 0x12,
                         0x00, 0x03,
                         0x00, 0x00,
                         0x00, 0x01,  // orientation, SHORT, 1
                         0x00, uint8_t(orientation),
                         0x00, 0x00,  // value
                         0x00, 0x00,
                         0x00, 0x00};  // no next IFD
  return std::string(reinterpret_cast<const char*>(seg), sizeof seg);
}

// The first frame of GIF bytes, composed on a transparent canvas of the GIF's size; nullptr when
// the bytes do not read as a GIF. The canvas has been judged against the limit from the header.
ImagePtr gifFirstFrame(std::string_view data, double scale) {
  const auto gif = gif::read(data, 1, limits::kImagePixels);
  if (!gif || !gif->frames.front().hasColourTable) return nullptr;
  cv::Mat canvas(gif->height, gif->width, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  gif::draw(gif->frames.front(), canvas.data, canvas.cols, canvas.rows, canvas.step);
  return imageFromMat(canvas, scale);
}

}  // namespace

std::optional<PixelSize> encodedPixelSize(std::string_view data) {
  auto* p = reinterpret_cast<const uint8_t*>(data.data());
  const size_t n = data.size();
  auto starts = [&](std::string_view magic, size_t at = 0) {
    return n >= at + magic.size() && data.substr(at, magic.size()) == magic;
  };
  if (starts("\x89PNG\r\n\x1a\n") && starts("IHDR", 12) && n >= 24)
    return PixelSize{read32(p + 16, true), read32(p + 20, true)};
  if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8) return jpegSize(p, n);
  if ((starts("GIF87a") || starts("GIF89a")) && n >= 10) return PixelSize{read16(p + 6, false), read16(p + 8, false)};
  if (starts("BM") && n >= 26) {
    if (read32(p + 14, false) == 12) return PixelSize{read16(p + 18, false), read16(p + 20, false)};
    const int32_t width = int32_t(read32(p + 18, false)), height = int32_t(read32(p + 22, false));
    return PixelSize{std::abs(int64_t{width}), std::abs(int64_t{height})};
  }
  if (starts("RIFF") && starts("WEBP", 8)) {
    if (starts("VP8 ", 12) && n >= 30) return PixelSize{read16(p + 26, false) & 0x3FFF, read16(p + 28, false) & 0x3FFF};
    if (starts("VP8L", 12) && n >= 25)
      return PixelSize{1 + (int64_t(p[22] & 0x3F) << 8 | p[21]),
                       1 + (int64_t(p[24] & 0x0F) << 10 | int64_t(p[23]) << 2 | (p[22] & 0xC0) >> 6)};
    if (starts("VP8X", 12) && n >= 30)
      return PixelSize{1 + int64_t(read32(p + 24, false) & 0xFFFFFF), 1 + int64_t(read32(p + 27, false) & 0xFFFFFF)};
    return std::nullopt;
  }
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4))) {
    auto width = tiffTag(p, n, 256), height = tiffTag(p, n, 257);
    if (width && height) return PixelSize{*width, *height};
  }
  return std::nullopt;
}

std::optional<std::string> pictureSizeRefusal(int64_t width, int64_t height) {
  // Each side first: a header may declare sides whose product passes 64 bits.
  const int64_t limit = limits::kImagePixels;
  if (width <= limit && height <= limit && width * height <= limit) return std::nullopt;
  return std::to_string(width) + " x " + std::to_string(height) + " pixels is past the limit of " +
         std::to_string(limit);
}

bool decodesAsItsHeaderSays(std::string_view data) {
  if (data.starts_with("GIF87a") || data.starts_with("GIF89a")) return false;
  return !(data.size() >= 132 && data.substr(128, 4) == "DICM");
}

namespace {

bool isJPEG(std::string_view data) {
  return data.size() >= 4 && static_cast<unsigned char>(data[0]) == 0xFF && static_cast<unsigned char>(data[1]) == 0xD8;
}

// The header's size, refused past the limit (reported); nothing when it cannot be read.
std::optional<PixelSize> checkedPixelSize(std::string_view data) {
  const auto size = encodedPixelSize(data);
  if (!size) {
    logWarning("picture refused: its size cannot be read from its header");
    return std::nullopt;
  }
  if (auto refusal = pictureSizeRefusal(size->width, size->height)) {
    logWarning("picture refused: " + *refusal);
    return std::nullopt;
  }
  return size;
}

bool isPNG(std::string_view data) {
  return data.starts_with("\x89PNG\r\n\x1a\n");
}

// A PNG that `drawn` (pixels) needs at a half of its sides or less, read row by row into blocks of
// as many of its rows and columns as it may be reduced by; nothing when it need not be, or when
// its rows are interlaced (decoded whole).
std::optional<cv::Mat> reducedPNG(std::string_view data, const PixelSize& size, const PixelSize& drawn) {
  if (size.width <= 0 || size.height <= 0) return std::nullopt;
  const double need = std::max(double(drawn.width) / double(size.width), double(drawn.height) / double(size.height));
  const int64_t by = need > 0 ? int64_t(std::floor(1 / need)) : 1;
  if (by < 2) return std::nullopt;
  cv::Mat reduced;
  if (!readReducedPng(data, int((size.width + by - 1) / by), int((size.height + by - 1) / by), reduced))
    return std::nullopt;
  return reduced;
}

// The picture of the bytes, a JPEG decoded at a half, a quarter or an eighth of its sides where
// `drawn` (pixels, either way round) needs no more, a PNG reduced as its rows are read to the
// whole blocks of its pixels that `drawn` needs; its scale shrinks with its sides, so that its size
// in points stays the whole picture's. A decoder's failure (its memory too) is nullptr.
ImagePtr decodedImage(std::string_view data, double scale, std::optional<PixelSize> drawn) {
  if (data.empty()) return nullptr;
  // The size comes from the header, before anything is decoded or allocated.
  const auto size = checkedPixelSize(data);
  if (!size) return nullptr;
  try {
    if (data.starts_with("GIF87a") || data.starts_with("GIF89a")) return gifFirstFrame(data, scale);
    if (!decodesAsItsHeaderSays(data)) {
      logWarning("picture refused: its bytes do not decode as the format its header names");
      return nullptr;
    }
    int flags = cv::IMREAD_UNCHANGED;
    if (drawn && isJPEG(data) && size->width > 0 && size->height > 0) {
      // The picture may be turned by its orientation: the reduced sides cover the size either way.
      const double w = double(size->width), h = double(size->height);
      const double need = std::max({drawn->width / w, drawn->height / h, drawn->width / h, drawn->height / w});
      for (const auto& [reduce, flag] :
           {std::pair{8, cv::IMREAD_REDUCED_COLOR_8}, std::pair{4, cv::IMREAD_REDUCED_COLOR_4},
            std::pair{2, cv::IMREAD_REDUCED_COLOR_2}})
        if (need * reduce <= 1) {
          // The orientation stays a tag, as for a picture decoded whole.
          flags = flag | cv::IMREAD_IGNORE_ORIENTATION;
          break;
        }
    }
    cv::Mat raw;
    if (drawn && isPNG(data))
      if (auto reduced = reducedPNG(data, *size, *drawn)) raw = *reduced;
    if (raw.empty()) {
      cv::Mat buf(1, int(data.size()), CV_8UC1, const_cast<char*>(data.data()));
      raw = cv::imdecode(buf, flags);
    }
    if (raw.empty()) return nullptr;
    if (raw.depth() == CV_16U) raw.convertTo(raw, CV_8U, 1.0 / 257);
    if (raw.depth() != CV_8U) return nullptr;
    const double reduced = size->width > 0 ? double(raw.cols) / double(size->width) : 1;
    return imageFromAnyMat(raw, scale * reduced, kFromExif[jpegExifOrientation(data)]);
  } catch (const std::exception& e) {
    logWarning(std::string("picture refused: it cannot be decoded (") + e.what() + ")");
    return nullptr;
  }
}

}  // namespace

ImagePtr Image::imageWithData(std::string_view data, double scale) {
  return decodedImage(data, scale, std::nullopt);
}

ImagePtr Image::imageWithData(std::string_view data, double scale, PixelSize drawn) {
  return decodedImage(data, scale, drawn);
}

std::optional<Size> encodedImageSize(std::string_view data, double scale) {
  const auto size = checkedPixelSize(data);
  if (!size || scale <= 0) return std::nullopt;
  const bool turned = isJPEG(data) && jpegExifOrientation(data) >= 5;  // EXIF 5 to 8 turn by a quarter
  const double w = double(turned ? size->height : size->width), h = double(turned ? size->width : size->height);
  return Size{w / scale, h / scale};
}

ImagePtr Image::imageWithContentsOfFile(const std::string& path) {
  auto data = fs::readFile(path);
  if (!data) return nullptr;
  return imageWithData(*data, Bundle::scaleInFileName(path));
}

ImagePtr Image::imageNamed(const std::string& name) {
  auto file = Bundle::main().imageFile(name);
  if (!file) return nullptr;
  auto data = fs::readFile(file->path);
  if (!data) return nullptr;
  return imageWithData(*data, file->scale);
}

std::optional<std::string> jpegRepresentation(const Image& image, double quality) {
  if (image.isEmpty()) return std::nullopt;
  const cv::Mat& bgra = matOf(image);
  // Colour times alpha: transparent pixels come out black. An opaque picture's colours are its
  // own: the encoder takes them from its four channels row by row.
  cv::Mat bgr = bgra;
  if (!isOpaque(image)) {
    bgr.create(bgra.size(), CV_8UC3);
    for (int y = 0; y < bgra.rows; ++y) {
      const auto* s = bgra.ptr<cv::Vec4b>(y);
      auto* d = bgr.ptr<cv::Vec3b>(y);
      for (int x = 0; x < bgra.cols; ++x) {
        int a = s[x][3];
        for (int c = 0; c < 3; ++c) d[x][c] = uint8_t((s[x][c] * a + 127) / 255);
      }
    }
  }
  int q = int(std::lround(std::clamp(std::isnan(quality) ? 1.0 : quality, 0.0, 1.0) * 100));
  std::vector<uint8_t> out;
  if (!cv::imencode(".jpg", bgr, out, {cv::IMWRITE_JPEG_QUALITY, std::max(q, 1)})) return std::nullopt;
  std::string bytes(out.begin(), out.end());
  if (image.imageOrientation() != ImageOrientation::Up) {
    // After SOI and the JFIF header, where readers look for it.
    size_t at = 2;
    if (bytes.size() > 6 && uint8_t(bytes[2]) == 0xFF && uint8_t(bytes[3]) == 0xE0) {
      at = 4 + (size_t(uint8_t(bytes[4])) << 8 | uint8_t(bytes[5]));
    }
    bytes.insert(at, exifSegment(toExif(image.imageOrientation())));
  }
  return bytes;
}

std::optional<std::string> pngRepresentation(const Image& image) {
  if (image.isEmpty()) return std::nullopt;
  std::vector<uint8_t> out;
  if (!cv::imencode(".png", uprightBGRA(image), out)) return std::nullopt;
  return std::string(out.begin(), out.end());
}

bool writePNG(const Image& image, const std::string& path) {
  auto png = pngRepresentation(image);
  return png && fs::writeFileAtomic(path, *png);
}

}  // namespace kit
