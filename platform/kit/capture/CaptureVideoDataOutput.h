#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "kit/capture/CaptureSampleBuffer.h"
#include "kit/capture/CaptureSession.h"

namespace kit {

class Queue;
class CaptureVideoDataOutput;

class CaptureVideoDataOutputSampleBufferDelegate {
 public:
  virtual ~CaptureVideoDataOutputSampleBufferDelegate() = default;
  virtual void captureOutputDidOutputSampleBuffer(CaptureVideoDataOutput& output, const CaptureSampleBuffer& buffer,
                                                  CaptureConnection& connection) = 0;
};

// Every frame as BGRA on the delegate's serial queue. With late frames discarded (the default) a
// frame is handed over only while no earlier one is in the delegate's call or waiting for it;
// otherwise it is dropped and counted.
class CaptureVideoDataOutput : public CaptureOutput {
 public:
  struct FrameCounts {
    uint64_t produced = 0, delivered = 0, dropped = 0;
  };

  // Only 32-bit BGRA is offered; another format is refused with a console line.
  void setPixelFormatType(uint32_t format);
  uint32_t pixelFormatType() const { return kPixelFormatType32BGRA; }
  bool alwaysDiscardsLateVideoFrames() const { return discardLate_; }
  void setAlwaysDiscardsLateVideoFrames(bool d) { discardLate_ = d; }
  void setSampleBufferDelegate(std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate,
                               std::shared_ptr<Queue> queue);
  FrameCounts frameCounts() const;

 protected:
  void frameArrived(const CaptureFrame& frame) override;

 private:
  std::atomic<bool> discardLate_{true};
  std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate_;
  std::shared_ptr<Queue> queue_;
  std::atomic<bool> busy_{false};
  std::atomic<uint64_t> produced_{0}, delivered_{0}, dropped_{0};
};

}  // namespace kit
