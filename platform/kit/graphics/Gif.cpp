/*
 * Decodes GIF bytes into frames of colour indices with their own colour tables, and draws one such
 * frame onto a BGRA canvas. Reading walks giflib's records in file order: a graphics control
 * extension is remembered until the next image, which takes its transparency and disposal.
 * Composing is left to the caller: drawing a frame neither clears the canvas nor acts on the
 * disposal.
 */
#include "kit/graphics/Gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "kit/core/Log.h"

namespace kit::gif {
namespace {

// Feeds giflib from memory. The bytes are viewed, not copied, so they must outlive the reading.
struct Reader {
  std::string_view data;
  size_t at = 0;
  static int read(GifFileType* gif, GifByteType* out, int length) {
    auto* r = static_cast<Reader*>(gif->UserData);
    // At the end fewer bytes than asked for are given, which giflib takes as a read error; the
    // position never passes the end.
    const size_t n = std::min(size_t(std::max(length, 0)), r->data.size() - r->at);
    std::memcpy(out, r->data.data() + r->at, n);
    r->at += n;
    return int(n);
  }
};

struct Closer {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// The frame's indices, interlaced rows put in their places; false when the file ends early.
bool readIndices(GifFileType* gif, Frame& frame) {
  frame.indices.assign(size_t(frame.width) * size_t(frame.height), 0);
  auto line = [&](int y) {
    return DGifGetLine(gif, frame.indices.data() + size_t(y) * size_t(frame.width), frame.width) != GIF_ERROR;
  };
  // The file stores interlaced rows in four passes, and each is written straight to its place.
  // With 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
  if (gif->Image.Interlace) {
    static constexpr int kOffset[] = {0, 4, 2, 1}, kJump[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kOffset[pass]; y < frame.height; y += kJump[pass])
        if (!line(y)) return false;
  } else {
    for (int y = 0; y < frame.height; ++y)
      if (!line(y)) return false;
  }
  return true;
}

}  // namespace

// An error or an early end gives nothing, even when whole frames were read before it. Reading
// stops once maxFrames is reached, so what follows the last wanted frame is not examined.
std::optional<Animation> read(std::string_view bytes, size_t maxFrames, int64_t maxAnimationPixels) {
  Reader reader{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, Closer> gif(DGifOpen(&reader, &Reader::read, &error));
  if (!gif || gif->SWidth <= 0 || gif->SHeight <= 0) return std::nullopt;
  const int64_t canvasPixels = int64_t{gif->SWidth} * gif->SHeight;
  if (canvasPixels > limits::kImagePixels) {
    logWarning("gif refused: the canvas is past the picture limit");
    return std::nullopt;
  }
  Animation animation;
  animation.width = gif->SWidth;
  animation.height = gif->SHeight;
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  while (animation.frames.size() < maxFrames) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return std::nullopt;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return std::nullopt;
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) DGifExtensionToGCB(block[0], block + 1, &gcb);
      // The remaining sub-blocks have to be read up to the null that ends them, or the next record
      // type would be taken from the middle of the extension.
      while (block)
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return std::nullopt;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return std::nullopt;
    // A copy of the descriptor, checked before readIndices() allocates a byte for each pixel of
    // the frame.
    const GifImageDesc d = gif->Image;
    // Frames × canvas is bounded, as a player that kept every frame would need.
    if (d.Width <= 0 || d.Height <= 0 || int64_t{d.Width} * d.Height > limits::kImagePixels ||
        int64_t(animation.frames.size() + 1) * canvasPixels > maxAnimationPixels) {
      logWarning("gif refused: its frames are past the animation limit");
      return std::nullopt;
    }
    Frame frame;
    frame.left = d.Left;
    frame.top = d.Top;
    frame.width = d.Width;
    frame.height = d.Height;
    if (!readIndices(gif.get(), frame)) return std::nullopt;
    // The frame's own table wins over the file's. With neither, colours stays empty and draw()
    // leaves out every pixel.
    if (const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap) {
      frame.hasColourTable = true;
      for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        frame.colours.push_back({c.Blue, c.Green, c.Red, 255});
      }
    }
    frame.transparent = gcb.TransparentColor;
    frame.disposal = gcb.DisposalMode == DISPOSE_BACKGROUND ? Disposal::Background
                     : gcb.DisposalMode == DISPOSE_PREVIOUS ? Disposal::Previous
                     : gcb.DisposalMode == DISPOSE_DO_NOT   ? Disposal::Keep
                                                            : Disposal::Unspecified;
    animation.frames.push_back(std::move(frame));
    // A control block holds for one image only; without this, a later frame that has none would
    // inherit its transparency and disposal.
    gcb = GraphicsControlBlock{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  }
  if (animation.frames.empty()) return std::nullopt;
  return animation;
}

void draw(const Frame& frame, uint8_t* canvas, int width, int height, size_t stride) {
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const int cx = frame.left + x, cy = frame.top + y;
      // A frame may reach past the canvas on any side. Each pixel is tested alone, so the part
      // inside is still drawn.
      if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
      const int index = frame.indices[size_t(y) * size_t(frame.width) + size_t(x)];
      // Skipped pixels keep what the canvas already shows, which is how a partial frame lets the
      // earlier ones through.
      if (index == frame.transparent || index >= int(frame.colours.size())) continue;
      std::memcpy(canvas + size_t(cy) * stride + size_t(cx) * 4, frame.colours[size_t(index)].data(), 4);
    }
  }
}

}  // namespace kit::gif
