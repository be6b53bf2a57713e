/*
 * Brings a picture and its mask to one size: the picture passes a size check, decoding and colour
 * conversion in turn, and the mask is then fitted to the size that came out.
 */
#include "PictureReading.h"

#include <opencv2/imgproc.hpp>

#include "kit/capture/FrameIntake.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/PictureLimit.h"
#include "kit/stores/FileSystem.h"

namespace visioneval {

ReadPicture readPicture(const std::string& path) {
  ReadPicture read;
  const auto bytes = kit::fs::readFile(path);
  if (!bytes) {
    read.error = "cannot be read";
    return read;
  }
  // A header that yields no size refuses nothing here; decoding below then decides.
  if (const auto size = kit::encodedPixelSize(*bytes))
    if (auto refusal = kit::pictureSizeRefusal(size->width, size->height)) {
      read.error = *refusal;
      return read;
    }
  const auto picture = kit::Image::imageWithData(*bytes);
  const cv::Mat seen = picture ? kit::asCameraSees(kit::uprightBGRA(*picture), kit::knownOpaque(*picture)) : cv::Mat();
  if (seen.empty()) {
    read.error = "not a picture";
    return read;
  }
  cv::cvtColor(seen, read.bgr, cv::COLOR_BGRA2BGR);
  return read;
}

cv::Mat maskAtTakenSize(const cv::Mat& mask, cv::Size taken) {
  if (mask.empty() || mask.size() == taken) return mask;
  const auto size = kit::takenFrameSize(mask.cols, mask.rows);
  // The mask's own size must reduce to exactly `taken`; the same proportions alone are not enough.
  if (!size || *size != taken) return {};
  cv::Mat reduced;
  cv::resize(mask, reduced, taken, 0, 0, cv::INTER_NEAREST);
  return reduced;
}

}  // namespace visioneval
