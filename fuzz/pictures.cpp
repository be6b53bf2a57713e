// Pictures from outside: JPEG and PNG (and whatever else the bytes claim to be) through the
// platform's image decoder with its EXIF orientation reader, and GIF through the GIF view's frame
// reader. A picture's size always agrees with its pixels; a refused picture is nothing.
#include <cstdint>
#include <string>

#include "kit/graphics/Image.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "photo/GifView.h"
#include "support/FuzzEnvironment.h"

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
  for (const auto& frame : GifView::framesOfFile(path)) {
    lqfuzz::require(frame && !frame->isEmpty(), "an empty GIF frame");
  }
  return 0;
}
