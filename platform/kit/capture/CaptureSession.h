#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "kit/capture/CaptureDevice.h"
#include "kit/core/Error.h"
#include "kit/core/Geometry.h"
#include "kit/core/Make.h"

namespace kit {

class CaptureSource;
class CaptureSession;
struct CaptureFrame;

inline constexpr const char* kCaptureSessionPresetLow = "AVCaptureSessionPresetLow";
inline constexpr const char* kCaptureSessionPresetMedium = "AVCaptureSessionPresetMedium";
inline constexpr const char* kCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";
inline constexpr const char* kCaptureSessionPresetPhoto = "AVCaptureSessionPresetPhoto";

enum class CaptureVideoOrientation : int {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeRight = 3,
  LandscapeLeft = 4
};

// A port of an input: its media type and the clean aperture (the frame size in pixels).
struct CaptureInputPort {
  std::string mediaType;
  Size cleanAperture;
};

// A camera as a session's input. Making one needs camera access and a source that opens.
class CaptureDeviceInput : public Object {
 public:
  // Fails (null, error set) when access is restricted or denied, when the device's source cannot
  // be opened or when a test says so. While access is undecided it asks (see CaptureDevice); the
  // input's frames flow once access is allowed.
  static std::shared_ptr<CaptureDeviceInput> deviceInputWithDevice(const std::shared_ptr<CaptureDevice>& device,
                                                                   Error* error);
  const std::shared_ptr<CaptureDevice>& device() const { return device_; }
  std::vector<CaptureInputPort> ports() const;
  const std::shared_ptr<CaptureSource>& source() const { return source_; }

 private:
  std::shared_ptr<CaptureDevice> device_;
  std::shared_ptr<CaptureSource> source_;
};

// Joins an input's video port to an output (or a preview layer).
class CaptureConnection : public Object {
 public:
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isVideoOrientationSupported() const { return true; }
  CaptureVideoOrientation videoOrientation() const { return CaptureVideoOrientation(orientation_.load()); }
  void setVideoOrientation(CaptureVideoOrientation o) { orientation_ = int(o); }
  // The ports of the session's current input (empty without one).
  std::vector<CaptureInputPort> inputPorts() const;

 private:
  friend class CaptureSession;
  std::atomic<bool> enabled_{true};
  std::atomic<int> orientation_{int(CaptureVideoOrientation::LandscapeRight)};
  std::weak_ptr<CaptureSession> session_;
};

// An output of a session. It gets each frame on the session's capture thread.
class CaptureOutput : public Object {
 public:
  // The output's connection while its session has a video input; none otherwise.
  std::vector<std::shared_ptr<CaptureConnection>> connections() const;
  std::shared_ptr<CaptureConnection> connectionWithMediaType(const std::string& mediaType) const;
  std::shared_ptr<CaptureSession> session() const { return session_.lock(); }

 protected:
  friend class CaptureSession;
  // A frame of the running session (capture thread); the pixels are the session's pooled rows.
  virtual void frameArrived(const CaptureFrame& frame) = 0;
  // The session was added to / now has another input (main thread).
  virtual void sessionChanged() {}
  std::shared_ptr<CaptureConnection> connection_ = make<CaptureConnection>();
  std::weak_ptr<CaptureSession> session_;
};

// The capture session: one camera input, outputs, a preset, started and stopped.
class CaptureSession : public Object {
 public:
  CaptureSession();
  ~CaptureSession() override;

  const std::string& sessionPreset() const { return preset_; }
  bool canSetSessionPreset(const std::string& preset) const;
  void setSessionPreset(const std::string& preset);
  // The size a webcam is asked for under the preset (the photo preset asks for its largest).
  static Size presetSize(const std::string& preset);

  bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
  void addInput(const std::shared_ptr<CaptureDeviceInput>& input);
  void removeInput(const std::shared_ptr<CaptureDeviceInput>& input);
  std::vector<std::shared_ptr<CaptureDeviceInput>> inputs() const;
  bool canAddOutput(const std::shared_ptr<CaptureOutput>& output) const;
  void addOutput(const std::shared_ptr<CaptureOutput>& output);
  void removeOutput(const std::shared_ptr<CaptureOutput>& output);
  std::vector<std::shared_ptr<CaptureOutput>> outputs() const;

  // Changes between begin and commit take effect together at the commit.
  void beginConfiguration();
  void commitConfiguration();

  // Frames flow from the input to the outputs while running. No frame reaches an output after
  // stopRunning returns. A session without an input runs and delivers nothing.
  void startRunning();
  void stopRunning();
  bool isRunning() const;

  // Frames the cameras still owe the application, across every session: a running session's
  // first frame until it is read and handed to the outputs and previews, and each frame handed
  // to a video-data output's queue until its delegate returns. A host that scripts the
  // application waits for none to be owed, as it waits for requests, before it looks at a screen.
  static int framesOwed();
  // Frames that video-data outputs' delegates have taken (their call returned), across every
  // session, since the program began: a host that scripts the application lets a camera screen
  // see a number of frames by counting them.
  static uint64_t framesTaken();

  // Bytes beyond width × 4 at the end of every pixel row (64 by default).
  void setRowPaddingBytes(size_t bytes);
  size_t rowPaddingBytes() const;

  // Attached by a preview layer (it takes every frame like an output, without being one).
  void attachPreview(const std::shared_ptr<CaptureOutput>& preview);
  void detachPreview(const CaptureOutput* preview);

  struct Impl;

 private:
  void restartIfRunning();
  std::string preset_ = kCaptureSessionPresetHigh;
  std::shared_ptr<Impl> impl_;
  int configuring_ = 0;
  bool changedWhileConfiguring_ = false;
};

}  // namespace kit
