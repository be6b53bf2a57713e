#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kit/capture/CaptureSampleBuffer.h"
#include "kit/capture/CaptureSession.h"

namespace kit {

class Queue;

// JPEG stills. A shot is the source's next frame: landscape pixels with the EXIF orientation of the
// connection's video orientation (portrait: "right") and an EXIF attachment. The completion runs
// on the output's capture queue, not on the main loop.
class CaptureStillImageOutput : public CaptureOutput {
 public:
  using Completion = std::function<void(std::shared_ptr<const CaptureSampleBuffer> buffer, std::optional<Error> error)>;

  // What the next shot gives instead of a frame (tests).
  struct ShotForTests {
    std::optional<Error> error;       // no buffer and this error
    std::optional<std::string> data;  // these bytes as the JPEG (undecodable ones too)
    ImagePtr picture;                 // this picture as the JPEG
  };

  CaptureStillImageOutput();

  // Only JPEG is offered: {"AVVideoCodecKey": "jpeg"}.
  void setOutputSettingsCodec(const std::string& codec);
  void captureStillImageAsynchronouslyFromConnection(const std::shared_ptr<CaptureConnection>& connection,
                                                     Completion completion);
  // The JPEG bytes of a still's sample buffer.
  static std::optional<std::string> jpegStillImageNSDataRepresentation(const CaptureSampleBuffer& buffer);

  void setNextShotForTests(ShotForTests shot);
  // The queue on which completions run.
  const std::shared_ptr<Queue>& captureQueue() const { return queue_; }

 protected:
  void frameArrived(const CaptureFrame& frame) override;

 private:
  std::shared_ptr<Queue> queue_;
  std::mutex mu_;
  std::vector<Completion> pending_;
  std::optional<ShotForTests> script_;
};

}  // namespace kit
