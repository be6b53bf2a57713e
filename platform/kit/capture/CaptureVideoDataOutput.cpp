/*
 * Hands the session's frames to a delegate on the queue it was registered with, and holds the
 * sample buffer and orientation helpers that the other outputs use too. Each arriving frame is
 * counted, then ignored, dropped or queued; the queued task wraps the pixels in a sample buffer
 * and calls the delegate. A busy flag set on arrival and cleared at the end of the task limits the
 * delegate to one frame at a time while late frames are discarded.
 */
#include "kit/capture/CaptureVideoDataOutput.h"

#include <nlohmann/json.hpp>

#include "kit/capture/CaptureFrame.h"
#include "kit/core/Log.h"
#include "kit/core/Queue.h"
#include "kit/graphics/ImageCV.h"

namespace kit {

// Gives the turn that makes landscape sensor rows appear upright. LandscapeRight and any value
// outside the enumeration need none and give Up.
ImageOrientation imageOrientationForVideoOrientation(int o) {
  switch (CaptureVideoOrientation(o)) {
    case CaptureVideoOrientation::Portrait:
      return ImageOrientation::Right;
    case CaptureVideoOrientation::PortraitUpsideDown:
      return ImageOrientation::Left;
    case CaptureVideoOrientation::LandscapeLeft:
      return ImageOrientation::Down;
    case CaptureVideoOrientation::LandscapeRight:
      break;
  }
  return ImageOrientation::Up;
}

const nlohmann::json* CaptureSampleBuffer::exifAttachment() const {
  // The key is checked first because indexing a const JSON object with a missing key is undefined.
  // The returned pointer is valid only while the attachments live.
  if (!attachments_ || !attachments_->contains(kImagePropertyExifDictionary)) return nullptr;
  return &(*attachments_)[kImagePropertyExifDictionary];
}

std::shared_ptr<CaptureSampleBuffer> CaptureSampleBuffer::withPixels(PixelBuffer pixels) {
  auto b = std::make_shared<CaptureSampleBuffer>();
  b->pixels_ = std::move(pixels);
  return b;
}

std::shared_ptr<CaptureSampleBuffer> CaptureSampleBuffer::withJPEG(std::string jpeg,
                                                                   std::shared_ptr<const nlohmann::json> att) {
  auto b = std::make_shared<CaptureSampleBuffer>();
  b->jpeg_ = std::move(jpeg);
  b->attachments_ = std::move(att);
  return b;
}

void CaptureVideoDataOutput::setPixelFormatType(uint32_t format) {
  if (format != kPixelFormatType32BGRA) logWarning("CaptureVideoDataOutput: only 32-bit BGRA is offered");
}

void CaptureVideoDataOutput::setSampleBufferDelegate(std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> d,
                                                     std::shared_ptr<Queue> queue) {
  delegate_ = std::move(d);
  queue_ = std::move(queue);
}

// The three counters are loaded one after another, so while frames arrive the result need not be a
// single consistent moment.
CaptureVideoDataOutput::FrameCounts CaptureVideoDataOutput::frameCounts() const {
  return {produced_.load(), delivered_.load(), dropped_.load()};
}

void CaptureVideoDataOutput::frameArrived(const CaptureFrame& frame) {
  // Counted before any check, so produced can exceed delivered plus dropped when there is no
  // delegate or the connection is disabled.
  ++produced_;
  auto queue = queue_;
  if (!queue || delegate_.expired() || !connection_->isEnabled()) return;
  // The exchange tests and claims the flag in one step. If three frames arrive while the first is
  // still with the delegate, produced is 3, delivered 1 and dropped 2. With discarding off the
  // flag is not consulted and frames queue up.
  if (discardLate_ && busy_.exchange(true)) {
    ++dropped_;
    return;
  }
  // Counts frames queued, including one the task later finds stale or without a delegate.
  ++delivered_;
  // A weak reference, so that waiting frames do not keep a discarded output alive.
  auto self = weakSelf<CaptureVideoDataOutput>();
  // Owed until the delegate has returned, or the task is dropped unrun.
  auto owed = std::make_shared<OwedFrame>();
  queue->async([self, frame, owed] {
    auto output = self.lock();
    if (!output) return;
    auto delegate = output->delegate_.lock();
    // Both are checked again because the delegate may have gone, or the frame been superseded,
    // while the task waited.
    if (delegate && frame.isCurrent()) {
      PixelBuffer pixels;
      pixels.width = size_t(frame.rows.cols);
      pixels.height = size_t(frame.rows.rows);
      pixels.bytesPerRow = frame.rows.step[0];
      // Points into the rows of the frame the task captured, not into a copy.
      pixels.baseAddress = frame.rows.data;
      pixels.image = frame.opaque ? imageFromOpaqueMat(frame.rows) : imageFromMat(frame.rows);
      auto buffer = CaptureSampleBuffer::withPixels(std::move(pixels));
      delegate->captureOutputDidOutputSampleBuffer(*output, *buffer, *output->connection_);
      noteFrameTaken();
    }
    // Cleared outside the condition, so a skipped frame also frees the output; otherwise every
    // later frame would be dropped as late.
    output->busy_ = false;
  });
}

}  // namespace kit
