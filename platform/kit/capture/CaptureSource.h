#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "kit/core/Error.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

namespace kit {

// Where a camera's frames come from (the seam that tests and the desktop swap). Frames are
// landscape BGRA, as the phone's sensor gives them; portrait pictures and videos are turned. A
// webcam's, a video's and a folder's pictures are taken in as every picture is (FrameIntake.h):
// refused past the picture limit, reduced to the largest frame a camera gives, and seen as a camera
// sees them (what is transparent is black).
class CaptureSource {
 public:
  virtual ~CaptureSource() = default;

  // A webcam (V4L2), asked for `preferred` pixels. Fails with an error when it cannot be opened.
  static std::shared_ptr<CaptureSource> webcam(int index, Size preferred, Error* error);
  // A video file at its own frame rate, looping. Fails with an error naming the path.
  static std::shared_ptr<CaptureSource> videoFile(const std::string& path, Error* error);
  // A folder of pictures in name order, each held `holdSeconds` at 30 frames a second, looping;
  // later pictures are fitted into the first one's size. A file that is not a picture, or one past
  // the picture limit, is skipped with a warning saying why. Fails (naming the path) when none is
  // left.
  static std::shared_ptr<CaptureSource> pictureFolder(const std::string& path, double holdSeconds, Error* error);

  // What this source reads (a device, a path).
  virtual std::string description() const = 0;
  // The frame size in pixels (landscape).
  virtual Size frameSize() const = 0;
  // Frames a second; 0 for a source whose frames are pushed.
  virtual double frameRate() const = 0;
  // Asks for another frame size where the source can change it (a webcam); others ignore it.
  virtual void setPreferredSize(Size) {}
  // Writes the next frame as BGRA into `rows` (frameSize, `stride` bytes a row). False when the
  // source has no more frames (a video that breaks off).
  virtual bool readFrame(uint8_t* rows, size_t stride) = 0;
  // Whether every pixel of the frame last read is opaque by the way it was made (decoded from
  // colour without alpha), so that nothing needs to read its alpha to know. False when unknown.
  virtual bool lastFrameOpaque() const { return false; }
};

// A source whose frames a test pushes one at a time through the same path as the others.
class TestCaptureSource : public CaptureSource {
 public:
  explicit TestCaptureSource(Size frameSize) : size_(frameSize) {}

  // Hands one picture (upright; a portrait one is turned) to the running session. The pixels
  // have passed every output's decision when this returns. False when no session takes frames or
  // the picture does not fit the frame size.
  bool push(const Image& picture);

  std::string description() const override { return "test source"; }
  Size frameSize() const override { return size_; }
  double frameRate() const override { return 0; }
  bool readFrame(uint8_t* rows, size_t stride) override;
  // Whether the picture pushed is known opaque (made from pixels without alpha, or found so).
  bool lastFrameOpaque() const override { return pendingOpaque_; }

  // Set by the session while it runs: called once for every pushed frame.
  void setPushHandler(std::function<void()> handler);

 private:
  Size size_;
  std::mutex mu_;
  std::function<void()> handler_;
  const Image* pending_ = nullptr;
  bool pendingOpaque_ = false;
};

}  // namespace kit
