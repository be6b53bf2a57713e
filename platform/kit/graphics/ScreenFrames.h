#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

namespace kit {

// The whole screen drawn frame after frame, as a host that shows it draws it: the pixels are kept
// between frames and a frame draws again only what changed since the last one (the layers whose
// drawn properties, sublayers or needed display changed, where they were and where they are), a
// scrolled list's kept pixels are moved rather than drawn again, and a frame with nothing changed
// is the last picture itself. Every picture equals Renderer::renderScreen of the same moment.
// Main thread only.
class ScreenFrames {
 public:
  ScreenFrames();
  ~ScreenFrames();
  ScreenFrames(const ScreenFrames&) = delete;
  ScreenFrames& operator=(const ScreenFrames&) = delete;

  // The screen now at a scale (0: the screen's).
  ImagePtr draw(double scale = 0);
  // The rectangles of pixels that the last draw() changed (drawn again or moved), in the
  // picture's pixels, at most a few and apart from each other where that costs no more: the whole
  // picture for a frame drawn whole, none when nothing changed. What a window uploads.
  std::vector<Rect> lastChanges() const;
  // The box around them.
  Rect lastChange() const;
  // How many pixels the last draw() drew (pixels only moved are not counted).
  int64_t lastDrawnPixels() const;
  // Forgets what is kept: the next frame is drawn whole (into the same buffers).
  void forget();
  // Also drops what drawing keeps on this thread between frames (laid-out texts, pictures as
  // drawn): the next frame is drawn as the very first one is.
  void forgetAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit
