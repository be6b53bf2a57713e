#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/capture/CaptureVideoDataOutput.h"
#include "kit/core/Error.h"
#include "kit/screens/ViewController.h"
#include "tryon/camera/VZCameraViewControllerDelegate.h"
#include "tryon/pipeline/OpenGLDrawARNail.h"

class EAGLView;

// The camera half of the try-on page: the capture session with its preview, the frames handed to
// the page on the serial queue "myQueue", JPEG stills, the GL view of the try-on drawing laid over
// the preview, tap to focus, double tap to shoot, flash and the camera switch.
class VZCameraViewController : public kit::ViewController,
                               public kit::CaptureVideoDataOutputSampleBufferDelegate,
                               public OpenGLDrawARNailDelegate {
 public:
  using DeviceChange = std::function<void(VZCameraViewController&, const std::shared_ptr<kit::CaptureDevice>&)>;
  using ErrorBlock = std::function<void(VZCameraViewController&, const kit::Error&)>;
  // (controller, image, EXIF dictionary or null, error); image nothing when the shot failed.
  using Shot = std::function<void(VZCameraViewController&, std::shared_ptr<const kit::Image>,
                                  const nlohmann::json* metadata, const std::optional<kit::Error>& error)>;

  ~VZCameraViewController() override;

  // quality: 0 low, 1 medium, 2 high, other photo; position: 0 back, 1 front.
  virtual void initWithQuality(uint64_t quality, uint64_t position);
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Embeds the controller behind the parent's views; the preview takes the rectangle's size at
  // (0, 44).
  void attachToViewController(const std::shared_ptr<kit::ViewController>& parent, const kit::Rect& frame);
  // Builds the pipeline on first use and starts it; later calls make the preview live again.
  void start();
  void stop();

  void GLInitWithTextureArray2D(const std::vector<std::string>& textures2D, const std::vector<std::string>& textures3D);
  void updateGLTexture2D(const std::vector<std::string>& paths);
  void updateGLTexture3D(const std::vector<std::string>& paths);

  void capture(Shot onCapture);
  void capture(Shot onCapture, bool exactSeenImage);
  std::shared_ptr<const kit::Image> cropImageUsingPreviewBounds(const std::shared_ptr<const kit::Image>& image) const;
  std::shared_ptr<kit::CaptureConnection> captureConnection() const;

  bool isFlashAvailable() const;
  // 0 off, 1 on, 2 auto; the mode the device took, else off.
  bool setCameraFlash(uint64_t cameraFlash);
  bool setFlashMode(kit::CaptureFlashMode mode);
  uint64_t togglePosition();
  void setCameraPosition(uint64_t position);
  static std::shared_ptr<kit::CaptureDevice> cameraWithPosition(kit::CaptureDevicePosition position);
  void setCaptureDevice(const std::shared_ptr<kit::CaptureDevice>& device);

  void alterFocusBox(std::shared_ptr<kit::Layer> layer, std::shared_ptr<kit::Animation> animation);
  void focusAtPoint(kit::Point point);
  void showFocusBox(kit::Point point);
  kit::Point convertToPointOfInterestFromViewCoordinates(kit::Point viewCoordinates) const;
  static kit::CaptureVideoOrientation orientationForConnection();

  void previewTapped(kit::GestureRecognizer& recognizer);
  void previewDoubleTapped();
  void captureOutputDidOutputSampleBuffer(kit::CaptureVideoDataOutput& output, const kit::CaptureSampleBuffer& buffer,
                                          kit::CaptureConnection& connection) override;
  void displayFoundMarkers(bool found) override;

  // Read and written by the page's frame loop (on the frame queue) and by taps (main thread).
  bool isCurrentTouchPointChanged() const { return isCurrentTouchPointChanged_; }
  void setIsCurrentTouchPointChanged(bool c) { isCurrentTouchPointChanged_ = c; }
  kit::Point currentTouchPoint() const;
  double lengthofPan() const { return lengthofPan_; }
  void setLengthofPan(double l) { lengthofPan_ = l; }
  // The tap not yet taken, in the preview's coordinates, taken at once with its pan length
  // starting again at 0; nothing when there was no tap since the last call.
  std::optional<kit::Point> takeTouchPoint();

  void setFixOrientationAfterCapture(bool f) { fixOrientationAfterCapture_ = f; }
  void setTapToFocus(bool t) { tapToFocus_ = t; }
  std::shared_ptr<VZCameraViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZCameraViewControllerDelegate> d) { delegate_ = std::move(d); }
  void setOnDeviceChange(DeviceChange b) { onDeviceChange_ = std::move(b); }
  void setOnError(ErrorBlock b) { onError_ = std::move(b); }
  uint64_t cameraFlash() const { return cameraFlash_; }

  const std::shared_ptr<OpenGLDrawARNail>& m_glDraw() const { return m_glDraw_; }
  const std::shared_ptr<EAGLView>& m_glView() const { return m_glView_; }
  const std::shared_ptr<kit::View>& preview() const { return preview_; }
  const std::shared_ptr<kit::CaptureSession>& session() const { return session_; }
  const std::shared_ptr<kit::CaptureDevice>& captureDevice() const { return captureDevice_; }
  const std::shared_ptr<kit::CaptureVideoPreviewLayer>& captureVideoPreviewLayer() const {
    return captureVideoPreviewLayer_;
  }
  const std::shared_ptr<kit::CaptureStillImageOutput>& stillImageOutput() const { return stillImageOutput_; }
  const std::shared_ptr<kit::Queue>& frameQueue() const { return frameQueue_; }
  const std::shared_ptr<kit::Layer>& focusBoxLayer() const { return focusBoxLayer_; }
  const std::shared_ptr<kit::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }

 private:
  void addDefaultFocusBox();
  // Tells the drawing where the preview shows the frames (its gravity's fit and the connection's
  // turn, in the GL view's frame), so that each nail is drawn over its pixels.
  void placeDrawingOverPreview();
  void reportError(const kit::Error& error);

  std::atomic<bool> isCurrentTouchPointChanged_{false};
  bool fixOrientationAfterCapture_ = false;
  bool tapToFocus_ = true;
  std::shared_ptr<OpenGLDrawARNail> m_glDraw_;
  std::shared_ptr<EAGLView> m_glView_;
  std::weak_ptr<VZCameraViewControllerDelegate> delegate_;
  std::atomic<double> lengthofPan_{0};
  DeviceChange onDeviceChange_;
  ErrorBlock onError_;
  uint64_t cameraFlash_ = 0;
  uint64_t cameraPosition_ = 0;
  uint64_t cameraQuality_ = 0;
  std::shared_ptr<kit::View> preview_;
  std::shared_ptr<kit::CaptureStillImageOutput> stillImageOutput_;
  std::shared_ptr<kit::CaptureVideoDataOutput> videoDataOutput_;
  std::shared_ptr<kit::CaptureSession> session_;
  std::shared_ptr<kit::CaptureDevice> captureDevice_;
  std::shared_ptr<kit::CaptureDeviceInput> deviceInput_;
  std::shared_ptr<kit::CaptureVideoPreviewLayer> captureVideoPreviewLayer_;
  std::shared_ptr<kit::Queue> frameQueue_;
  std::shared_ptr<kit::TapGestureRecognizer> tapGesture_, doubleTapGesture_;
  std::shared_ptr<kit::Layer> focusBoxLayer_;
  std::shared_ptr<kit::Animation> focusBoxAnimation_;
  mutable std::mutex touchMutex_;
  kit::Point currentTouchPoint_;
};
