/*
 * Writes lists of pictures as animated GIF files with giflib. The public creators choose a path, a
 * delay and a loop count, some redraw the pictures at scale 1 first, and all go through writeGif.
 * That brings the frames to one size and has encode write them; encode first lets quantise build
 * one colour table for the whole animation. Separately, frameImage draws a single frame of a dot
 * on a circular path.
 */
#include "photo/gif/CreateGifTool.h"

#include <gif_lib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <opencv2/imgproc.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "kit/core/Log.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/Sandbox.h"

namespace {

namespace fs = std::filesystem;

// In the looping extension a count of 0 means repeating without end.
constexpr int kEndless = 0;

// Closes the file on encode's early returns, where the close result no longer matters.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};

// The frames' pixels quantised together into one table of at most 256 colours; `indices` holds
// one index per pixel, frame after frame. The canvas is the first frame's size.
bool quantise(const std::vector<cv::Mat>& frames, std::vector<GifColorType>& table, std::vector<GifByteType>& indices) {
  // Needs at least one frame, and all of them at the first one's size in four 8-bit channels;
  // writeGif sees to both.
  const int w = frames[0].cols, h = frames[0].rows;
  const size_t pixels = static_cast<size_t>(w) * h * frames.size();
  std::vector<GifByteType> red(pixels), green(pixels), blue(pixels);
  size_t i = 0;
  for (const cv::Mat& frame : frames) {
    for (int y = 0; y < h; ++y) {
      const auto* row = frame.ptr<cv::Vec4b>(y);
      for (int x = 0; x < w; ++x, ++i) {
        blue[i] = row[x][0];
        green[i] = row[x][1];
        red[i] = row[x][2];
      }
    }
  }
  int size = 256;
  table.assign(256, GifColorType{0, 0, 0});
  indices.assign(pixels, 0);
  // The frames are passed as one tall picture, three of 100 × 50 as 100 × 150, which is what makes
  // a single table fit them all.
  return GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h * frames.size()), &size, red.data(),
                           green.data(), blue.data(), indices.data(), table.data()) == GIF_OK;
}

bool encode(const std::vector<cv::Mat>& frames, const std::string& file, int delayHundredths, int loopCount) {
  std::vector<GifColorType> table;
  std::vector<GifByteType> indices;
  if (!quantise(frames, table, indices)) return false;
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileName(file.c_str(), false, &error));
  if (!gif) return false;
  // Has to come before the screen descriptor, because the version is written ahead of it.
  EGifSetGifVersion(gif.get(), true);
  // A colour map's size must be a power of two, so all 256 entries go in even if fewer are used.
  ColorMapObject* map = GifMakeMapObject(256, table.data());
  if (!map) return false;
  const int w = frames[0].cols, h = frames[0].rows;
  const bool screen = EGifPutScreenDesc(gif.get(), w, h, 8, 0, map) == GIF_OK;
  // giflib has made its own copy of the map, so this one is freed whether or not the call
  // succeeded.
  GifFreeMapObject(map);
  if (!screen) return false;
  // Sub-block id 1, then the count with its low byte first: 300 becomes {1, 44, 1}.
  const unsigned char loop[3] = {1, static_cast<unsigned char>(loopCount & 0xFF),
                                 static_cast<unsigned char>((loopCount >> 8) & 0xFF)};
  if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") != GIF_OK ||
      EGifPutExtensionBlock(gif.get(), 3, loop) != GIF_OK || EGifPutExtensionTrailer(gif.get()) != GIF_OK) {
    return false;
  }
  GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, delayHundredths, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  GifByteType* pixel = indices.data();
  for (size_t f = 0; f < frames.size(); ++f) {
    // A control block governs only the next image, so the delay is written again for each frame.
    if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
        EGifPutImageDesc(gif.get(), 0, 0, w, h, false, nullptr) != GIF_OK) {
      return false;
    }
    for (int y = 0; y < h; ++y, pixel += w) {
      if (EGifPutLine(gif.get(), pixel, w) != GIF_OK) return false;
    }
  }
  // Released first, or the closer would close the handle a second time. The result counts here
  // because closing writes the file's trailer.
  GifFileType* raw = gif.release();
  return EGifCloseFile(raw, &error) == GIF_OK;
}

// Writes the frames to a temporary file beside `path` and moves it into place. False (and no
// temporary file left) on any failure; an older file at `path` then stays.
bool writeGif(const std::vector<kit::ImagePtr>& images, const std::string& path, double delay, int loopCount) {
  std::vector<cv::Mat> frames;
  for (const auto& image : images) {
    // One missing picture fails the whole file instead of dropping a frame; redrawn passes null
    // entries on for this reason.
    if (!image || image->isEmpty()) return false;
    cv::Mat m = kit::uprightBGRA(*image);
    if (!frames.empty() && m.size() != frames[0].size()) {
      cv::resize(m, m, frames[0].size(), 0, 0, cv::INTER_AREA);  // the first picture's size
    }
    frames.push_back(m);
  }
  if (frames.empty()) return false;
  const std::string part = path + ".part";
  // Seconds to hundredths, rounded because 0.29 × 100 is slightly under 29 in floating point and a
  // plain cast would give 28.
  const bool written = encode(frames, part, static_cast<int>(std::lround(delay * 100)), loopCount);
  std::error_code ignored;
  if (written) {
    fs::rename(part, path, ignored);
    if (!ignored) return true;
  }
  fs::remove(part, ignored);
  return false;
}

// A file of the documents folder, which is made when missing.
std::string documentsFile(const std::string& name) {
  std::error_code ignored;
  // An error is not reported here; it shows up when the file cannot be opened.
  fs::create_directories(kit::Sandbox::documents(), ignored);
  return (fs::path(kit::Sandbox::documents()) / name).string();
}

}  // namespace

// Stretches to the given size without keeping proportions. At canvas scale 1 a point is one pixel,
// so 100 points at scale 2 shrink from 200 pixels to 100.
kit::ImagePtr CreateGifTool::scalarImage(const kit::ImagePtr& image, kit::Size toSize) {
  if (!image || toSize.width < 1 || toSize.height < 1) return nullptr;
  kit::GraphicsContext canvas(toSize, false, 1);
  canvas.drawImage(*image, kit::Rect{0, 0, toSize.width, toSize.height});
  return canvas.makeImage();
}

std::vector<kit::ImagePtr> CreateGifTool::redrawn(const std::vector<kit::ImagePtr>& images) {
  std::vector<kit::ImagePtr> frames;
  frames.reserve(images.size());
  for (const auto& image : images) frames.push_back(image ? scalarImage(image, image->size()) : nullptr);
  return frames;
}

std::optional<std::string> CreateGifTool::createGifWithImageArray(const std::vector<kit::ImagePtr>& images,
                                                                  const std::optional<std::string>& sevePath,
                                                                  float delay) {
  if (images.size() < 2) return std::nullopt;
  // Without a path the older file is replaced only by a complete new one.
  const std::string path = sevePath ? *sevePath : documentsFile("gifNail.gif");
  kit::logInfo(path);
  if (!writeGif(redrawn(images), path, delay, kEndless)) return std::nullopt;
  return path;
}

// Unlike the version with a delay, this keeps the pictures' full pixel size, fixes the delay at
// 0.1 s and writes a loop count of 1.
std::optional<std::string> CreateGifTool::createGifWithImageArray(const std::vector<kit::ImagePtr>& images,
                                                                  const std::optional<std::string>& sevePath) {
  if (images.size() < 2) return std::nullopt;
  std::string path;
  if (sevePath) {
    path = *sevePath;
  } else {
    std::error_code ignored;
    fs::create_directories(documentsFile("gif"), ignored);
    path = (fs::path(documentsFile("gif")) / "gifNail.gif").string();
  }
  kit::logInfo(path);
  if (!writeGif(images, path, 0.1, 1)) return std::nullopt;
  return path;
}

// A single picture is accepted here; an empty list fails in writeGif.
std::optional<std::string> CreateGifTool::makeAnimatedGif(const std::vector<kit::ImagePtr>& images) {
  const std::string path = documentsFile("animated.gif");
  if (!writeGif(redrawn(images), path, 0.1, kEndless)) {
    kit::logWarning("failed to finalize image destination");
    return std::nullopt;
  }
  kit::logInfo("url=file://" + path);
  return path;
}

std::optional<std::string> CreateGifTool::createGif() {
  const std::string path = documentsFile("gifNail.gif");
  kit::logInfo(path);
  if (!writeGif({resourceImage("test_gif_1", "png"), resourceImage("test_gif_2", "png")}, path, 0.3, kEndless)) {
    return std::nullopt;
  }
  return path;
}

kit::ImagePtr CreateGifTool::frameImage(kit::Size size, double radians) {
  if (size.width < 1 || size.height < 1) return nullptr;
  kit::GraphicsContext canvas(size, true, 1);
  canvas.setFillColor(kit::Color::whiteColor());
  canvas.fillRect({0, 0, size.width, size.height});
  // The order matters: the origin goes to the centre, the axes turn, and the last shift then runs
  // along the turned x axis. On 200 × 200 with angle 0 the dot of diameter 20 is centred at (150,
  // 100).
  canvas.translate(size.width / 2, size.height / 2);
  canvas.rotate(radians);
  canvas.translate(size.width / 4, 0);
  const double d = size.width / 10;
  canvas.setFillColor(kit::Color{1, 0, 0, 1});
  canvas.fillEllipse({-d / 2, -d / 2, d, d});
  return canvas.makeImage();
}
