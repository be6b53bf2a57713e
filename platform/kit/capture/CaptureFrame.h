#pragma once

// A frame inside the capture pipeline (for the session and its outputs only; brings in OpenCV).
#include <atomic>
#include <cstdint>
#include <memory>
#include <opencv2/core.hpp>

namespace kit {

struct CaptureFrame {
  cv::Mat rows;         // BGRA, the frame's size, over the session's padded pooled rows
  bool opaque = false;  // every pixel opaque by the way the source made it (its alpha need not be read)
  uint64_t run = 0;
  std::shared_ptr<const std::atomic<uint64_t>> currentRun;
  // Whether the session still runs the run that produced this frame (not stopped since).
  bool isCurrent() const { return currentRun && currentRun->load() == run; }
};

// The count behind CaptureSession::framesOwed: one for each frame owed while it is held.
// Counts a frame whose video-data output's delegate has returned (CaptureSession::framesTaken).
void noteFrameTaken();

class OwedFrame {
 public:
  OwedFrame();
  ~OwedFrame();
  OwedFrame(const OwedFrame&) = delete;
  OwedFrame& operator=(const OwedFrame&) = delete;
};

}  // namespace kit
