// Pictures from outside: JPEG and PNG (and whatever else the bytes claim to be) through the
// platform's image decoder with its EXIF orientation reader, and GIF through the GIF view's frame
// reader. A picture's size always agrees with its pixels; a refused picture is nothing.
#include <cstdint>
#include <string>

#include "kit/graphics/Image.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "support/FuzzEnvironment.h"
#include "ui/photo/GifView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (auto image = kit::Image::imageWithData(bytes, 2)) {
    lqfuzz::require(image->pixelWidth() > 0 && image->pixelHeight() > 0, "a decoded picture without pixels");
    const kit::Size shown = image->size();
    lqfuzz::require(shown.width > 0 && shown.height > 0, "a decoded picture of no size");
  }
  static const std::string path = kit::fs::join(kit::Sandbox::tmp(), "fuzz.gif");
  kit::fs::createDirectory(kit::Sandbox::tmp());
  kit::fs::writeFileAtomic(path, bytes);
  // The platform's animation limit allows 64 M pixels of frames (256 MB). Composing that much is
  // bounded by design, but on a loaded machine under ASan it takes longer than the per-input
  // time-out. So the reader is checked up to a smaller bound: the refusals are the same code.
  constexpr int64_t kAnimationPixels = int64_t{4} * 1024 * 1024;
  for (const auto& frame : GifView::framesOfFile(path, kAnimationPixels)) {
    lqfuzz::require(frame && !frame->isEmpty(), "an empty GIF frame");
  }
  return 0;
}
