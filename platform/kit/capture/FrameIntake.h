#pragma once

// How a picture becomes a camera's frame, the same on every path that takes pictures in as frames
// (a photo tried on, a picture or a video shown to the camera, a clip made of a picture): refused
// past the picture limit, reduced to the largest frame a camera gives, and seen as a camera would
// see it. Include only where pixels are touched (it brings in OpenCV's core).
#include <cstdint>
#include <opencv2/core.hpp>
#include <optional>
#include <string>

namespace kit {

// The largest frame a camera gives, landscape as its sensor sees it (its portrait picture is
// 1080 x 1920, the try-on camera's own).
inline constexpr int kLargestFrameWidth = 1920;
inline constexpr int kLargestFrameHeight = 1080;

// The size an upright picture of `width` x `height` is taken in at: within the largest frame as the
// picture lies (1920 x 1080 landscape, 1080 x 1920 portrait), its shape kept, each side rounded and
// at least one pixel; its own size when it fits. Nothing for a picture past the picture limit
// (pictureSizeRefusal), which is not taken at all.
std::optional<cv::Size> takenFrameSize(int64_t width, int64_t height);

// The upright picture (8-bit grey, BGR or BGRA) as a camera sees it, at takenFrameSize: BGRA with
// every pixel opaque, each colour over black by its alpha (what is transparent is not seen), grey
// in each colour, reduced by averaging its pixels (INTER_AREA). Shares the picture's pixels where
// nothing changes; empty for an empty picture or one past the limit. A picture `knownOpaque` (made
// from colours without alpha) is not looked through for transparent pixels.
cv::Mat asCameraSees(const cv::Mat& upright, bool knownOpaque = false);

}  // namespace kit
