/*
 * Takes a picture in as a camera frame: takenFrameSize decides whether and at what size, and
 * asCameraSees converts it to BGRA, lays it over black and reduces it to that size. Pixels are
 * copied only when a step changes them, so the result may share its memory with the input.
 */
#include "kit/capture/FrameIntake.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "kit/graphics/PictureLimit.h"

namespace kit {

std::optional<cv::Size> takenFrameSize(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0 || pictureSizeRefusal(width, height)) return std::nullopt;
  const bool portrait = height > width;
  const double longest = double(std::max(width, height)), shortest = double(std::min(width, height));
  // The tighter limit wins and 1.0 prevents enlarging: 4000 x 3000 gives min(1, 0.48, 0.36) =
  // 0.36, so 1440 x 1080.
  const double k = std::min({1.0, kLargestFrameWidth / longest, kLargestFrameHeight / shortest});
  if (k >= 1) return cv::Size(int(width), int(height));
  // A very thin picture could round to nothing: a short side of 2 at k = 0.192 is 0.384, so it is
  // held at 1.
  const int longSide = std::max(1, int(std::lround(longest * k))),
            shortSide = std::max(1, int(std::lround(shortest * k)));
  return portrait ? cv::Size(shortSide, longSide) : cv::Size(longSide, shortSide);
}

cv::Mat asCameraSees(const cv::Mat& upright, bool knownOpaque) {
  if (upright.empty() || upright.depth() != CV_8U) return {};
  const auto size = takenFrameSize(upright.cols, upright.rows);
  if (!size) return {};
  cv::Mat bgra;
  switch (upright.channels()) {
    case 1:
      cv::cvtColor(upright, bgra, cv::COLOR_GRAY2BGRA);
      break;
    case 3:
      cv::cvtColor(upright, bgra, cv::COLOR_BGR2BGRA);
      break;
    case 4: {
      bgra = upright;
      if (knownOpaque) break;
      // Each colour over black by its alpha, and opaque: rows already opaque are left as they are.
      bool copied = false;
      for (int y = 0; y < upright.rows; ++y) {
        const auto* in = upright.ptr<cv::Vec4b>(y);
        int x = 0;
        while (x < upright.cols && in[x][3] == 255) ++x;
        if (x == upright.cols) continue;
        // The caller's pixels must not be written, so the first row that isn't opaque brings one
        // copy for the whole picture. Pixels before x are already right in it.
        if (!copied) bgra = upright.clone(), copied = true;
        auto* out = bgra.ptr<cv::Vec4b>(y);
        for (; x < upright.cols; ++x) {
          const int a = in[x][3];
          // Adding 127 rounds to the nearest: 100 at alpha 129 is 13027 / 255 = 51, where plain
          // division would give 50.
          for (int c = 0; c < 3; ++c) out[x][c] = uint8_t((in[x][c] * a + 127) / 255);
          out[x][3] = 255;
        }
      }
      break;
    }
    default:
      return {};
  }
  if (*size == bgra.size()) return bgra;
  cv::Mat reduced;
  // Reducing comes after the blend, so colours hidden by transparency don't leak into the
  // averages.
  cv::resize(bgra, reduced, *size, 0, 0, cv::INTER_AREA);
  return reduced;
}

}  // namespace kit
