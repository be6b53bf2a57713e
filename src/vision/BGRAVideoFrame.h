#pragma once

#include <cstdint>

// One camera frame as the capture output hands it over: BGRA pixels owned by the caller.
// The record does not own the pixels; they must stay readable for the whole call that gets it.
struct BGRAVideoFrame {
  uint64_t width = 0;             // pixels per row
  uint64_t height = 0;            // number of rows
  uint64_t stride = 0;            // bytes from one row to the next (at least 4 * width, may be padded)
  const uint8_t* data = nullptr;  // first byte of the first row; blue, green, red, alpha per pixel
};
