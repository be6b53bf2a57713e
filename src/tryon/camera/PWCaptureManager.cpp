/*
 * Manages a still-photo camera session: it picks a camera, shows the live picture in a preview
 * view, changes flash and focus, and takes shots. setupSession must come before setPreviewView,
 * which makes no preview layer without a session, and before toggleCamera, setFlashMode and the
 * focus calls, which work on the current videoInput_. Both capture calls go through shoot, which
 * ends with an image or an error; one passes the result to the delegate, the other to a completion
 * block. Device settings are changed only while the device's configuration lock is held.
 */
#include "tryon/camera/PWCaptureManager.h"

#include "kit/capture/CaptureSession.h"
#include "kit/capture/CaptureStillImageOutput.h"
#include "kit/capture/CaptureVideoPreviewLayer.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/graphics/Image.h"
#include "kit/views/Layer.h"
#include "kit/views/VisualEffectView.h"

// A pending shot's callback holds the session too, so releasing session_ alone might not stop it.
PWCaptureManager::~PWCaptureManager() {
  if (session_) session_->stopRunning();
}

std::shared_ptr<kit::CaptureDevice> PWCaptureManager::cameraWithPosition(kit::CaptureDevicePosition position) {
  for (const auto& device : kit::CaptureDevice::devicesWithMediaType(kit::kMediaTypeVideo))
    if (device->position() == position) return device;
  return nullptr;
}

std::shared_ptr<kit::CaptureDevice> PWCaptureManager::frontFacingCamera() {
  return cameraWithPosition(kit::CaptureDevicePosition::Front);
}

std::shared_ptr<kit::CaptureDevice> PWCaptureManager::backFacingCamera() {
  return cameraWithPosition(kit::CaptureDevicePosition::Back);
}

uint64_t PWCaptureManager::cameraCount() {
  return kit::CaptureDevice::devicesWithMediaType(kit::kMediaTypeVideo).size();
}

// Assembles the session but does not start it. False, with nothing changed, when there is no rear
// camera.
bool PWCaptureManager::setupSession() {
  auto camera = backFacingCamera();
  if (!camera) return false;
  kit::Error error;
  // Flash and torch are optional hardware, and a failed lock only skips the setting; the session
  // is still built.
  if (camera->hasFlash() && camera->lockForConfiguration(&error)) {
    if (camera->isFlashModeSupported(kit::CaptureFlashMode::Off)) camera->setFlashMode(kit::CaptureFlashMode::Off);
    camera->unlockForConfiguration();
  }
  if (camera->hasTorch() && camera->lockForConfiguration(&error)) {
    if (camera->isTorchModeSupported(kit::CaptureTorchMode::Auto)) camera->setTorchMode(kit::CaptureTorchMode::Auto);
    camera->unlockForConfiguration();
  }
  auto input = kit::CaptureDeviceInput::deviceInputWithDevice(camera, &error);
  auto output = std::make_shared<kit::CaptureStillImageOutput>();
  output->setOutputSettingsCodec("jpeg");
  auto session = std::make_shared<kit::CaptureSession>();
  session->setSessionPreset(kit::kCaptureSessionPresetPhoto);
  if (input && session->canAddInput(input)) session->addInput(input);
  if (session->canAddOutput(output)) session->addOutput(output);
  stillImageOutput_ = output;
  videoInput_ = input;
  session_ = session;
  return true;
}

void PWCaptureManager::setPreviewView(const std::shared_ptr<kit::View>& previewView) {
  previewView_ = previewView;
  // Without a session the view is still remembered, and shoot and blurredView use it; only the
  // live picture is missing.
  if (!previewView_ || !session_) return;
  previewLayer_ = kit::CaptureVideoPreviewLayer::layerWithSession(session_);
  auto layer = previewView_->layer();
  layer->setMasksToBounds(true);
  previewLayer_->setFrame(previewView_->bounds());
  previewLayer_->setVideoGravity(kit::kLayerVideoGravityResizeAspectFill);
  // At the bottom of the layer stack, so that the flash and the blur added to this view later
  // appear above the live picture.
  layer->insertSublayer(previewLayer_, 0);
}

bool PWCaptureManager::toggleCamera() {
  if (cameraCount() <= 1 || !videoInput_ || !session_) return false;
  std::shared_ptr<kit::CaptureDevice> next;
  switch (videoInput_->device()->position()) {
    case kit::CaptureDevicePosition::Back:
      next = frontFacingCamera();
      break;
    case kit::CaptureDevicePosition::Front:
      next = backFacingCamera();
      break;
    default:
      return false;
  }
  kit::Error error;
  auto input = next ? kit::CaptureDeviceInput::deviceInputWithDevice(next, &error) : nullptr;
  // An error exists only when a device was found but gave no input; a missing camera is not
  // reported.
  if (!input) {
    if (next) report(error);
    return false;
  }
  // Changes between begin and commit apply together, so the session does not run without a camera
  // in between. The old input goes first, because a second camera beside it would be refused.
  session_->beginConfiguration();
  session_->removeInput(videoInput_);
  if (session_->canAddInput(input)) {
    session_->addInput(input);
    videoInput_ = input;
  } else {
    // The old camera goes back in, so that the session is not left without input.
    session_->addInput(videoInput_);
  }
  session_->commitConfiguration();
  return true;
}

bool PWCaptureManager::setFlashMode(kit::CaptureFlashMode mode) {
  auto device = videoInput_ ? videoInput_->device() : nullptr;
  kit::Error error;
  if (!device || !device->hasFlash() || !device->lockForConfiguration(&error)) return false;
  if (device->isFlashModeSupported(mode)) device->setFlashMode(mode);
  device->unlockForConfiguration();
  return true;
}

void PWCaptureManager::switchFlashMode(const std::shared_ptr<kit::Button>& button) {
  auto device = kit::CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo);
  if (device && !device->hasFlash()) {
    auto alert = kit::make<kit::AlertView>();
    alert->initWithTitle("提示信息", "您的设备没有闪光灯功能", {}, std::string("噢T_T"), {});
    alert->show();
    return;
  }
  kit::Error error;
  // Without the lock neither the mode nor the button's picture changes.
  if (!device || !device->lockForConfiguration(&error)) return;
  // Each call moves one step round Off, On, Auto and back to Off; these starting values are the
  // step from Auto.
  kit::CaptureFlashMode next = kit::CaptureFlashMode::Off;
  const char* picture = "flashing_off.png";
  switch (device->flashMode()) {
    case kit::CaptureFlashMode::Off:
      next = kit::CaptureFlashMode::On, picture = "flashing_on.png";
      break;
    case kit::CaptureFlashMode::On:
      next = kit::CaptureFlashMode::Auto, picture = "flashing_auto.png";
      break;
    case kit::CaptureFlashMode::Auto:
      break;
  }
  device->setFlashMode(next);
  if (button) button->setImage(kit::Image::imageNamed(picture), kit::ControlStateNormal);
  device->unlockForConfiguration();
}

void PWCaptureManager::focus(kit::Point point, kit::CaptureFocusMode mode) {
  auto device = videoInput_ ? videoInput_->device() : nullptr;
  // A camera that cannot focus on a chosen point is left alone without an error; only a failed
  // lock is reported.
  if (!device || !device->isFocusPointOfInterestSupported() || !device->isFocusModeSupported(mode)) return;
  kit::Error error;
  if (device->lockForConfiguration(&error)) {
    // Point before mode: as in AVFoundation, setting the mode is what starts focusing at the
    // point.
    device->setFocusPointOfInterest(point);
    device->setFocusMode(mode);
    device->unlockForConfiguration();
  } else {
    report(error);
  }
}

void PWCaptureManager::autoFocusAtPoint(kit::Point point) {
  focus(point, kit::CaptureFocusMode::AutoFocus);
}

void PWCaptureManager::continuousFocusAtPoint(kit::Point point) {
  focus(point, kit::CaptureFocusMode::ContinuousAutoFocus);
}

void PWCaptureManager::report(const kit::Error& error) {
  if (auto d = delegate()) d->captureManagerDidFailWithError(*this, error);
}

// Flashes the preview, finds the video connection and asks for a still. Every path hands `done`
// either an image or an error, never both or neither; with no connection it runs before shoot
// returns.
void PWCaptureManager::shoot(std::function<void(std::shared_ptr<const kit::Image>, std::optional<kit::Error>)> done,
                             bool stopOnImage) {
  if (previewView_) {
    auto flash = kit::make<kit::View>();
    flash->initWithFrame(previewView_->bounds());
    flash->setBackgroundColor(kit::Color::white(0.9, 1.0));
    previewView_->addSubview(flash);
    // The preview holds the flash; the completion only looks for it.
    std::weak_ptr<kit::View> weak = flash;
    kit::View::animateWithDuration(
        kFlashDuration, [flash] { flash->setAlpha(0); },
        [weak](bool) {
          if (auto f = weak.lock()) f->removeFromSuperview();
        });
  }
  std::shared_ptr<kit::CaptureConnection> connection;
  if (stillImageOutput_)
    for (const auto& c : stillImageOutput_->connections())
      for (const auto& port : c->inputPorts())
        if (!connection && port.mediaType == kit::kMediaTypeVideo) connection = c;
  if (!connection) {
    // No camera input: the shot cannot be taken.
    done(nullptr, kit::Error{kErrorDomain, kNoSampleBuffer});
    return;
  }
  if (connection->isVideoOrientationSupported())
    connection->setVideoOrientation(kit::CaptureVideoOrientation::Portrait);
  // The callback holds the session itself and not the manager, so it can still stop it after the
  // manager has gone.
  auto session = session_;
  stillImageOutput_->captureStillImageAsynchronouslyFromConnection(
      connection,
      [done, session, stopOnImage](std::shared_ptr<const kit::CaptureSampleBuffer> buffer, std::optional<kit::Error>) {
        if (!buffer) {
          done(nullptr, kit::Error{kErrorDomain, kNoSampleBuffer});
          return;
        }
        if (stopOnImage && session) session->stopRunning();
        auto data = kit::CaptureStillImageOutput::jpegStillImageNSDataRepresentation(*buffer);
        auto image = data ? kit::Image::imageWithData(*data) : nullptr;
        if (!image) {
          done(nullptr, kit::Error{kErrorDomain, kUndecodableImage});
          return;
        }
        done(image, std::nullopt);
      });
}

void PWCaptureManager::captureImage() {
  // Weak, so that a pending shot does not keep the manager alive; if it has gone, the result is
  // dropped.
  auto weak = weakSelf<PWCaptureManager>();
  shoot(
      [weak](std::shared_ptr<const kit::Image> image, std::optional<kit::Error> error) {
        auto manager = weak.lock();
        if (!manager) return;
        auto d = manager->delegate();
        if (!d) return;
        // shoot gives an error whenever the image is null, so reading *error needs no test of its
        // own.
        if (image)
          d->captureManagerDidCapturedImage(*manager, image);
        else
          d->captureManagerDidFailWithError(*manager, *error);
      },
      false);
}

// Unlike captureImage, this stops the session once a picture arrives, and its callback does not
// need the manager to be alive.
void PWCaptureManager::captureImageWithCompletionBlock(Completion completion) {
  shoot(
      [completion](std::shared_ptr<const kit::Image> image, std::optional<kit::Error> error) {
        if (completion) completion(std::move(image), std::move(error));
      },
      true);
}

// Made on first use and kept; null as long as no preview view has been set.
const std::shared_ptr<kit::View>& PWCaptureManager::blurredView() {
  if (!blurredView_ && previewView_) {
    auto blur = kit::make<kit::VisualEffectView>();
    blur->initWithEffect(kit::BlurEffect::effectWithStyle(kit::BlurEffectStyle::Dark));
    blur->setFrame(previewView_->bounds());
    blur->setBackgroundColor(kit::Color::clearColor());
    blur->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
    previewView_->addSubview(blur);
    blurredView_ = blur;
  }
  return blurredView_;
}
