#pragma once

#include <cstddef>

#include "kit/core/Geometry.h"

// The grid of 70-point share targets that the share sheet and the share panel lay out: 27 points
// free at both sides of a row, the gap between neighbours computed in single precision, a last
// row that is not full kept at the left.
namespace vzsharegrid {

inline constexpr double kTargetSize = 70;
inline constexpr double kSideSpace = 27;

inline size_t rows(size_t count, size_t perLine) {
  return count / perLine + (count % perLine ? 1 : 0);
}

// The frame of target i in the grid area of a window `width` points wide, rows `rowHeight` apart.
inline kit::Rect targetFrame(size_t i, size_t perLine, double width, double rowHeight) {
  const auto n = static_cast<double>(perLine);
  const float space = static_cast<float>((width - 2 * kSideSpace - kTargetSize * n) / (n - 1));
  const auto row = static_cast<double>(i / perLine);
  const auto column = static_cast<double>(i % perLine);
  return kit::Rect{kSideSpace + column * (kTargetSize + space), rowHeight * row, kTargetSize, kTargetSize};
}

}  // namespace vzsharegrid
