// Decoding and encoding of kit::Image through OpenCV's codecs, with the EXIF orientation of JPEG.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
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

// The orientation tag of a TIFF block (the body of an EXIF segment), 0 when absent or malformed.
int tiffOrientation(const uint8_t* t, size_t n) {
  if (n < 8) return 0;
  bool big;
  if (t[0] == 'M' && t[1] == 'M')
    big = true;
  else if (t[0] == 'I' && t[1] == 'I')
    big = false;
  else
    return 0;
  uint32_t ifd = read32(t + 4, big);
  if (ifd > n - 2 || ifd + 2 > n) return 0;
  uint16_t count = read16(t + ifd, big);
  for (uint32_t i = 0; i < count; ++i) {
    size_t e = ifd + 2 + size_t(i) * 12;
    if (e + 12 > n) return 0;
    if (read16(t + e, big) == 0x0112) {
      int v = read16(t + e + 8, big);
      return v >= 1 && v <= 8 ? v : 0;
    }
  }
  return 0;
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

double scaleFromFileName(const std::string& path) {
  std::string name = fs::lastPathComponent(path);
  auto dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.size() > 3 && name.compare(name.size() - 3, 3, "@2x") == 0) return 2;
  if (name.size() > 3 && name.compare(name.size() - 3, 3, "@3x") == 0) return 3;
  return 1;
}

}  // namespace

ImagePtr Image::imageWithData(std::string_view data, double scale) {
  if (data.empty()) return nullptr;
  cv::Mat raw;
  try {
    cv::Mat buf(1, int(data.size()), CV_8UC1, const_cast<char*>(data.data()));
    raw = cv::imdecode(buf, cv::IMREAD_UNCHANGED);
  } catch (const cv::Exception&) {
    return nullptr;
  }
  if (raw.empty()) return nullptr;
  if (raw.depth() == CV_16U) raw.convertTo(raw, CV_8U, 1.0 / 257);
  if (raw.depth() != CV_8U) return nullptr;
  int exif = jpegExifOrientation(data);
  return imageFromAnyMat(raw, scale, kFromExif[exif]);
}

ImagePtr Image::imageWithContentsOfFile(const std::string& path) {
  auto data = fs::readFile(path);
  if (!data) return nullptr;
  return imageWithData(*data, scaleFromFileName(path));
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
  // Colour times alpha: transparent pixels come out black.
  cv::Mat bgr(bgra.size(), CV_8UC3);
  for (int y = 0; y < bgra.rows; ++y) {
    const auto* s = bgra.ptr<cv::Vec4b>(y);
    auto* d = bgr.ptr<cv::Vec3b>(y);
    for (int x = 0; x < bgra.cols; ++x) {
      int a = s[x][3];
      for (int c = 0; c < 3; ++c) d[x][c] = uint8_t((s[x][c] * a + 127) / 255);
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
