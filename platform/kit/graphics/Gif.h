#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/core/Limits.h"

// GIF pictures read through giflib, once for every reader: the picture decoder takes the first
// frame, a player of animations every frame and composes them as they show.
namespace kit::gif {

// What becomes of a frame's place before the next frame is drawn (the file's disposal method).
enum class Disposal { Unspecified = 0, Keep = 1, Background = 2, Previous = 3 };

// One frame as the file stores it: its place on the canvas, its colour indices row by row (rows
// of an interlaced frame in their order on the canvas), its colours (BGRA, opaque), the index
// drawn as transparent (-1 for none) and its disposal.
struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> indices;
  std::vector<std::array<uint8_t, 4>> colours;
  bool hasColourTable = false;  // false when neither the frame nor the file gives colours
  int transparent = -1;
  Disposal disposal = Disposal::Unspecified;
};

struct Animation {
  int width = 0, height = 0;  // the canvas
  std::vector<Frame> frames;
};

// The first `maxFrames` frames of GIF bytes, read record by record so that every size is judged
// before its pixels are allocated: the canvas and each frame at most limits::kImagePixels, and
// (frames so far + 1) × canvas at most `maxAnimationPixels`. Nothing when the bytes do not read as
// a GIF, hold no frame, or pass a limit (reported).
std::optional<Animation> read(std::string_view bytes, size_t maxFrames = std::numeric_limits<size_t>::max(),
                              int64_t maxAnimationPixels = limits::kAnimationPixels);

// Draws a frame's pixels, but the transparent ones and those without a colour, onto a BGRA canvas
// of `width` × `height` whose rows are `stride` bytes apart; what falls outside is left out.
void draw(const Frame& frame, uint8_t* canvas, int width, int height, size_t stride);

}  // namespace kit::gif
