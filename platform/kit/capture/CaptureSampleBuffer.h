#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/graphics/Image.h"

namespace kit {

inline constexpr uint32_t kPixelFormatType32BGRA = 0x42475241;  // 'BGRA'
// Key of the EXIF dictionary among a still's attachments.
inline constexpr const char* kImagePropertyExifDictionary = "{Exif}";

// The pixels of a video frame: BGRA rows, padded. Valid during the delegate's call only.
struct PixelBuffer {
  size_t width = 0, height = 0, bytesPerRow = 0;
  const uint8_t* baseAddress = nullptr;
  uint32_t pixelFormatType = kPixelFormatType32BGRA;
  ImagePtr image;  // the same rows as a picture (no copy)
};

// What an output hands over: a video frame's pixel buffer, or a still's JPEG with attachments.
class CaptureSampleBuffer {
 public:
  const PixelBuffer* imageBuffer() const { return pixels_ ? &*pixels_ : nullptr; }
  const std::optional<std::string>& jpegData() const { return jpeg_; }
  // The attachments ({"{Exif}": {...}} for a still); null when there are none.
  const nlohmann::json* attachments() const { return attachments_.get(); }
  // The EXIF dictionary of the attachments, or null.
  const nlohmann::json* exifAttachment() const;

  static std::shared_ptr<CaptureSampleBuffer> withPixels(PixelBuffer pixels);
  static std::shared_ptr<CaptureSampleBuffer> withJPEG(std::string jpeg, std::shared_ptr<const nlohmann::json> att);

 private:
  std::optional<PixelBuffer> pixels_;
  std::optional<std::string> jpeg_;
  std::shared_ptr<const nlohmann::json> attachments_;
};

// How a frame passed through a connection of this video orientation is shown (the back camera):
// portrait is "right", the frame's left edge on top.
ImageOrientation imageOrientationForVideoOrientation(int videoOrientation);

// The platform's helper for an image of a video frame (the rows shared, not copied).
inline ImagePtr imageFromSampleBuffer(const CaptureSampleBuffer& buffer) {
  return buffer.imageBuffer() ? buffer.imageBuffer()->image : nullptr;
}

}  // namespace kit
