#pragma once

#include <cstdint>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

namespace apphost {

// The picture a person sees on the phone at a scale (0: the screen's): kit's whole screen (the
// visible windows by level, alerts above the key window, the status bar) and, while the keyboard
// is up, the system's keyboard panel in its frame. Frame after frame only what changed is drawn
// again (kit::ScreenFrames); a frame with nothing changed is the last picture.
kit::ImagePtr composeFrame(double scale = 0);
// The rectangles of pixels that the last composeFrame() changed (the whole picture when drawn
// whole; none when nothing changed): what a window has to upload.
std::vector<kit::Rect> lastFrameChanges();
// The box around them.
kit::Rect lastFrameChange();
// How many of the picture's pixels the last composeFrame() drew (pixels only moved not counted).
int64_t lastFrameDrawnPixels();
// Forgets the kept frame: the next one is drawn whole; with what drawing keeps (laid-out texts,
// pictures as drawn) too, as the very first frame is.
void forgetKeptFrame(bool drawingToo = false);

}  // namespace apphost
