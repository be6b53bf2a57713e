#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "kit/Forward.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/core/Error.h"
#include "kit/core/Geometry.h"
#include "kit/core/Make.h"
#include "tryon/camera/PWCaptureManagerDelegate.h"

// One still-photo pipeline: a session with one camera input and a JPEG still output, its live
// preview inside a view the screen gives, and the camera controls of the post photo page (camera
// switch, flash, focus, a shot with a white flash over the preview).
class PWCaptureManager : public kit::Object {
 public:
  static constexpr const char* kErrorDomain = "glam";
  static constexpr int64_t kNoSampleBuffer = 10010;
  static constexpr int64_t kUndecodableImage = 10086;
  static constexpr double kFlashDuration = 0.5;

  using Completion = std::function<void(std::shared_ptr<const kit::Image> image, std::optional<kit::Error> error)>;

  ~PWCaptureManager() override;

  // Session, back-camera input and still output; false (and nothing made) without a back camera.
  bool setupSession();
  void setPreviewView(const std::shared_ptr<kit::View>& previewView);
  static std::shared_ptr<kit::CaptureDevice> cameraWithPosition(kit::CaptureDevicePosition position);
  static std::shared_ptr<kit::CaptureDevice> frontFacingCamera();
  static std::shared_ptr<kit::CaptureDevice> backFacingCamera();
  static uint64_t cameraCount();
  // True when an input for the other camera was made (the session may still keep the old one).
  bool toggleCamera();
  bool setFlashMode(kit::CaptureFlashMode mode);
  // Steps the default camera's flash off → on → auto → off and shows the mode on the button.
  void switchFlashMode(const std::shared_ptr<kit::Button>& button);
  void autoFocusAtPoint(kit::Point point);
  void continuousFocusAtPoint(kit::Point point);
  void captureImage();
  // A good shot stops the session before the completion runs; both run on the capture queue.
  void captureImageWithCompletionBlock(Completion completion);
  // The blur over the preview, made on first request.
  const std::shared_ptr<kit::View>& blurredView();
  void setBlurredView(std::shared_ptr<kit::View> v) { blurredView_ = std::move(v); }

  const std::shared_ptr<kit::CaptureSession>& session() const { return session_; }
  const std::shared_ptr<kit::CaptureDeviceInput>& videoInput() const { return videoInput_; }
  const std::shared_ptr<kit::CaptureStillImageOutput>& stillImageOutput() const { return stillImageOutput_; }
  const std::shared_ptr<kit::View>& previewView() const { return previewView_; }
  const std::shared_ptr<kit::CaptureVideoPreviewLayer>& previewLayer() const { return previewLayer_; }
  std::shared_ptr<PWCaptureManagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PWCaptureManagerDelegate> d) { delegate_ = std::move(d); }

 private:
  void focus(kit::Point point, kit::CaptureFocusMode mode);
  void report(const kit::Error& error);
  void shoot(std::function<void(std::shared_ptr<const kit::Image>, std::optional<kit::Error>)> done, bool stopOnImage);

  std::shared_ptr<kit::CaptureSession> session_;
  std::shared_ptr<kit::CaptureDeviceInput> videoInput_;
  std::shared_ptr<kit::CaptureStillImageOutput> stillImageOutput_;
  std::weak_ptr<PWCaptureManagerDelegate> delegate_;
  std::shared_ptr<kit::View> previewView_;
  std::shared_ptr<kit::View> blurredView_;
  std::shared_ptr<kit::CaptureVideoPreviewLayer> previewLayer_;
};
