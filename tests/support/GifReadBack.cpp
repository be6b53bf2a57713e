/*
 * Reads a GIF with giflib and copies out the facts a test compares. A file that cannot be opened
 * or decoded leaves the defaults in place.
 */
#include "support/GifReadBack.h"

#include <gif_lib.h>

#include <cstring>

namespace lqtest {

GifReadBack readGif(const std::string& path) {
  GifReadBack r;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return r;
  if (DGifSlurp(gif) == GIF_OK) {
    r.width = gif->SWidth;
    r.height = gif->SHeight;
    r.frames = gif->ImageCount;
    r.globalTable = gif->SColorMap != nullptr;
    for (int i = 0; i < gif->ImageCount; ++i) {
      GraphicsControlBlock gcb;
      // A frame without a control block adds no delay, so delays can be shorter than frames.
      if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) r.delays.push_back(gcb.DelayTime);
      const SavedImage& frame = gif->SavedImages[i];
      for (int e = 0; e + 1 < frame.ExtensionBlockCount; ++e) {
        const ExtensionBlock& app = frame.ExtensionBlocks[e];
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
            std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0) {
          const ExtensionBlock& data = frame.ExtensionBlocks[e + 1];
          // The count follows the sub-block's first byte, low byte first: 0x2C, 0x01 gives 300.
          r.loopCount = data.Bytes[1] | (data.Bytes[2] << 8);
        }
      }
    }
  }
  DGifCloseFile(gif, &error);
  return r;
}

}  // namespace lqtest
