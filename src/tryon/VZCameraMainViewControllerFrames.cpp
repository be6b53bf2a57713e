// The try-on screen's work on camera frames.
#include <algorithm>
#include <cmath>

#include "kit/system/Device.h"
#include "tryon/VZCameraMainViewController.h"

kit::Color VZCameraMainViewController::getColorAtPoint(const BGRAVideoFrame& frame, kit::Point touchPoint) {
  if (!frame.data || frame.width == 0 || frame.height == 0) return kit::Color{0, 0, 0, 1};
  const double screenWidth = kit::Screen::main().bounds().size.width;
  const double H = static_cast<double>(frame.height);
  const double scale = screenWidth > 0 ? H / screenWidth : 0;
  const auto fx = static_cast<int64_t>(std::lround(scale * touchPoint.y));
  const auto fy = static_cast<int64_t>(std::lround(H - scale * touchPoint.x));
  const auto maxColumn = static_cast<int64_t>(frame.width) - 1, maxRow = static_cast<int64_t>(frame.height) - 1;
  int sum[3] = {0, 0, 0};
  for (int64_t dr = -1; dr <= 1; ++dr) {
    const int64_t r = std::clamp<int64_t>(fy + dr, 0, maxRow);
    for (int64_t dk = -1; dk <= 1; ++dk) {
      const int64_t k = std::clamp<int64_t>(fx + dk, 0, maxColumn);
      const uint8_t* pixel = frame.data + r * static_cast<int64_t>(frame.stride) + k * 4;
      for (int c = 0; c < 3; ++c) sum[c] += pixel[c];
    }
  }
  // Bytes are blue, green, red; each channel's mean is truncated to a whole level.
  return kit::Color{(sum[2] / 9) / 255.0, (sum[1] / 9) / 255.0, (sum[0] / 9) / 255.0, 1};
}
