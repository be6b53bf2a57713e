/*
 * Runs the capture session behind the preview and passes on what comes out of it. The view must be
 * loaded first, since viewDidLoad makes the preview that attaching, starting and the GL setup use;
 * the first start then builds the session and later ones only run it again. Frames arrive on a
 * serial queue and go to the delegate with the GL drawer, while shots go to the caller's callback.
 * Taps set the focus and leave a point that the frame side collects through takeTouchPoint, so
 * that point is guarded by a mutex and announced by an atomic flag.
 */
#include "tryon/camera/VZCameraViewController.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+fixorientation.h"
#include "kit/capture/CaptureStillImageOutput.h"
#include "kit/capture/CaptureVideoPreviewLayer.h"
#include "kit/core/Queue.h"
#include "kit/graphics/ImageCV.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Application.h"
#include "kit/views/Animation.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Transaction.h"
#include "tryon/pipeline/EAGLView.h"

VZCameraViewController::~VZCameraViewController() {
  if (session_) session_->stopRunning();
}

// Only records the settings; no camera is opened until start. Quality 0, 1 and 2 select the low,
// medium and high presets there, and other values the photo preset.
void VZCameraViewController::initWithQuality(uint64_t quality, uint64_t position) {
  kit::ViewController::init();
  cameraQuality_ = quality;
  setCameraPosition(position);
  fixOrientationAfterCapture_ = false;
  tapToFocus_ = true;
}

void VZCameraViewController::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  cameraFlash_ = 0;
  view()->setBackgroundColor(kit::Color::clearColor());
  preview_ = kit::make<kit::View>();
  // The preview has no size until attachToViewController gives it one.
  preview_->initWithFrame({});
  preview_->setBackgroundColor(kit::Color::clearColor());
  view()->addSubview(preview_);

  // The recognisers belong to this controller, so their handlers hold it weakly; a strong
  // reference would keep the two alive through each other.
  auto weak = weakSelf<VZCameraViewController>();
  tapGesture_ = kit::make<kit::TapGestureRecognizer>();
  tapGesture_->initWithTarget(this, [weak](kit::GestureRecognizer& r) {
    if (auto c = weak.lock()) c->previewTapped(r);
  });
  tapGesture_->setNumberOfTapsRequired(1);
  tapGesture_->setDelaysTouchesEnded(false);
  doubleTapGesture_ = kit::make<kit::TapGestureRecognizer>();
  doubleTapGesture_->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto c = weak.lock()) c->previewDoubleTapped();
  });
  doubleTapGesture_->setNumberOfTapsRequired(2);
  doubleTapGesture_->setDelaysTouchesEnded(false);
  view()->addGestureRecognizer(tapGesture_);
  view()->addGestureRecognizer(doubleTapGesture_);
  // A single tap waits until a double tap is ruled out. Otherwise taking a photo by double tap
  // would also move the focus and the sampled point.
  tapGesture_->requireGestureRecognizerToFail(doubleTapGesture_);
  addDefaultFocusBox();
}

// The box rests at opacity 0 and is seen only while the fade from 1 to 0 runs, so nothing has to
// hide it after the 0.75 seconds.
void VZCameraViewController::addDefaultFocusBox() {
  auto box = kit::make<kit::Layer>();
  box->setBounds({0, 0, 70, 60});
  box->setBorderWidth(1);
  box->setBorderColor(kit::Color::hex(0xB04FB9));
  box->setOpacity(0);
  view()->layer()->addSublayer(box);
  auto fade = kit::BasicAnimation::animationWithKeyPath("opacity");
  fade->setFromValue(1.0);
  fade->setToValue(0.0);
  fade->setDuration(0.75);
  fade->setAutoreverses(false);
  fade->setRepeatCount(0);
  alterFocusBox(box, fade);
}

void VZCameraViewController::viewWillAppear(bool animated) {
  kit::ViewController::viewWillAppear(animated);
  kit::Application::sharedApplication().setStatusBarHidden(true);
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
}

void VZCameraViewController::viewWillDisappear(bool animated) {
  kit::ViewController::viewWillDisappear(animated);
  // Drawing is paused as the view leaves, independently of the session, which stop ends.
  if (m_glDraw_) m_glDraw_->pauseGL();
  kit::Application::sharedApplication().setStatusBarHidden(false);
}

// Adds this controller as a child in the platform's order: child first, then its view, then
// didMoveToParentViewController. The view goes to the back so that the parent's controls stay
// above the camera picture.
void VZCameraViewController::attachToViewController(const std::shared_ptr<kit::ViewController>& parent,
                                                    const kit::Rect& frame) {
  preview_->setFrame({0, 44, frame.size.width, frame.size.height});
  parent->addChildViewController(self<VZCameraViewController>());
  parent->view()->addSubview(view());
  parent->view()->sendSubviewToBack(view());
  view()->setBackgroundColor(kit::Color::clearColor());
  didMoveToParentViewController(parent.get());
  // The layer exists only if start has already run. In that case it is refitted to the new preview
  // size; otherwise start takes the size from the preview itself.
  if (captureVideoPreviewLayer_) {
    const kit::Rect b = preview_->bounds();
    captureVideoPreviewLayer_->setBounds(b);
    captureVideoPreviewLayer_->setPosition({b.size.width / 2, b.size.height / 2});
    if (auto connection = captureVideoPreviewLayer_->connection())
      connection->setVideoOrientation(orientationForConnection());
  }
  placeDrawingOverPreview();
}

// Tells the renderer where the camera picture lies within the GL view, so that nails land on the
// fingers shown. It needs the drawer, the GL view and the preview layer, which can appear in
// different orders, so each step that adds or moves one of them calls it and it returns quietly
// until all are there.
void VZCameraViewController::placeDrawingOverPreview() {
  auto renderer = m_glDraw_ ? m_glDraw_->visualizationController() : nullptr;
  if (!renderer || !m_glView_ || !captureVideoPreviewLayer_) return;
  // The layer's bounds as the GL view's frame sees them: both lie in this controller's view.
  const kit::Rect layer = preview_->convertRect(captureVideoPreviewLayer_->frame(), view().get());
  const kit::Rect gl = m_glView_->frame();
  // The origin is relative to the GL view and may be negative: a layer at (0, 44) and a GL view at
  // (-62.5, 190) give (62.5, -146).
  renderer->setPlacement({layer.minX() - gl.minX(), layer.minY() - gl.minY(), layer.width(), layer.height()},
                         captureVideoPreviewLayer_->contentMode(), captureVideoPreviewLayer_->pictureOrientation());
}

// The first call builds the session, the preview layer, the input and both outputs in turn. A
// later call finds the session and only enables the preview connection, places the drawing and
// runs it.
void VZCameraViewController::start() {
  if (!session_) {
    session_ = std::make_shared<kit::CaptureSession>();
    switch (cameraQuality_) {
      case 0:
        session_->setSessionPreset(kit::kCaptureSessionPresetLow);
        break;
      case 1:
        session_->setSessionPreset(kit::kCaptureSessionPresetMedium);
        break;
      case 2:
        session_->setSessionPreset(kit::kCaptureSessionPresetHigh);
        break;
      default:
        session_->setSessionPreset(kit::kCaptureSessionPresetPhoto);
        break;
    }
    captureVideoPreviewLayer_ = kit::CaptureVideoPreviewLayer::layerWithSession(session_);
    const kit::Rect b = preview_->layer()->bounds();
    captureVideoPreviewLayer_->setBounds(b);
    // Aspect gravity shows the whole camera picture and leaves bars where the proportions differ;
    // the conversion of focus points allows for those bars.
    captureVideoPreviewLayer_->setVideoGravity(kit::kLayerVideoGravityResizeAspect);
    captureVideoPreviewLayer_->setPosition({b.size.width / 2, b.size.height / 2});
    preview_->layer()->addSublayer(captureVideoPreviewLayer_);

    // Position 0 is the back camera and 1 the front; other values take the platform's default
    // video device.
    std::shared_ptr<kit::CaptureDevice> device;
    if (cameraPosition_ == 0)
      device = cameraWithPosition(kit::CaptureDevicePosition::Back);
    else if (cameraPosition_ == 1)
      device = cameraWithPosition(kit::CaptureDevicePosition::Front);
    else
      device = kit::CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo);
    // Listeners hear of the device before its input is opened, and receive null when there is no
    // camera.
    setCaptureDevice(device);

    kit::Error error;
    deviceInput_ = device ? kit::CaptureDeviceInput::deviceInputWithDevice(device, &error) : nullptr;
    if (!deviceInput_) {
      // With no device nothing was tried that could fill in an error, so one is made here for the
      // callback.
      if (!device) error = kit::Error{"AVFoundationErrorDomain", -11814};
      reportError(error);
      return;
    }
    session_->addInput(deviceInput_);

    videoDataOutput_ = std::make_shared<kit::CaptureVideoDataOutput>();
    // Matches what getColorAtPoint reads: four bytes per pixel, blue first.
    videoDataOutput_->setPixelFormatType(kit::kPixelFormatType32BGRA);
    // Late frames are dropped rather than queued, so slow processing lowers the frame rate instead
    // of letting the drawing fall further behind the hand.
    videoDataOutput_->setAlwaysDiscardsLateVideoFrames(true);
    if (session_->canAddOutput(videoDataOutput_)) session_->addOutput(videoDataOutput_);
    if (auto connection = videoDataOutput_->connectionWithMediaType(kit::kMediaTypeVideo)) connection->setEnabled(true);
    // The queue is serial, so one frame is finished before the next begins and the delegate's
    // frame work never overlaps itself.
    frameQueue_ = kit::Queue::serial("myQueue");
    videoDataOutput_->setSampleBufferDelegate(self<VZCameraViewController>(), frameQueue_);

    stillImageOutput_ = std::make_shared<kit::CaptureStillImageOutput>();
    stillImageOutput_->setOutputSettingsCodec("jpeg");
    session_->addOutput(stillImageOutput_);
  }
  // capture switches this connection off to freeze the picture, so a restart has to switch it on
  // again.
  if (auto connection = captureVideoPreviewLayer_->connection())
    if (!connection->isEnabled()) connection->setEnabled(true);
  placeDrawingOverPreview();
  session_->startRunning();
}

void VZCameraViewController::stop() {
  if (session_) session_->stopRunning();
}

// Sets up the overlay as a 4:3 area lying on its side, its height being the view's width: a
// 375-point-wide view gives 500 by 375. It is centred on the preview, so the preview should have
// its frame by now.
void VZCameraViewController::GLInitWithTextureArray2D(const std::vector<std::string>& textures2D,
                                                      const std::vector<std::string>&) {
  const double w = view()->bounds().size.width;
  m_glView_ = kit::make<EAGLView>();
  m_glView_->initWithMyFrame({0, 0, w * 4 / 3, w}, true);
  m_glView_->setBackgroundColor(kit::Color::clearColor());
  m_glView_->setCenter(preview_->center());
  view()->addSubview(m_glView_);
  m_glDraw_ = kit::make<OpenGLDrawARNail>();
  m_glDraw_->initWithGLView(m_glView_, textures2D);
  m_glDraw_->setDelegate(self<VZCameraViewController>());
  m_glDraw_->setNailSizeWidth(22, 44);
  placeDrawingOverPreview();
}

void VZCameraViewController::updateGLTexture2D(const std::vector<std::string>& paths) {
  if (m_glDraw_) m_glDraw_->update2DTexture(paths);
}

void VZCameraViewController::updateGLTexture3D(const std::vector<std::string>& paths) {
  if (m_glDraw_) m_glDraw_->update3DTexture(paths);
}

// Finds the first still-image connection fed by a video port. The result is null before start has
// made the output, or when no such port exists.
std::shared_ptr<kit::CaptureConnection> VZCameraViewController::captureConnection() const {
  if (!stillImageOutput_) return nullptr;
  for (const auto& connection : stillImageOutput_->connections())
    for (const auto& port : connection->inputPorts())
      if (port.mediaType == kit::kMediaTypeVideo) return connection;
  return nullptr;
}

void VZCameraViewController::capture(Shot onCapture) {
  capture(std::move(onCapture), false);
}

// Takes a still and hands the callback an image or an error. With exactSeenImage the picture is
// cut to the part the preview shows. If this controller is gone when the platform answers, the
// callback is not called.
void VZCameraViewController::capture(Shot onCapture, bool exactSeenImage) {
  if (!stillImageOutput_) {
    // No camera was opened: the shot fails as the platform fails one without a connection.
    if (onCapture) onCapture(*this, nullptr, nullptr, kit::Error{"AVFoundationErrorDomain", -11800});
    return;
  }
  auto connection = captureConnection();
  if (connection) connection->setVideoOrientation(orientationForConnection());
  auto weak = weakSelf<VZCameraViewController>();
  stillImageOutput_->captureStillImageAsynchronouslyFromConnection(
      connection, [weak, onCapture, exactSeenImage](std::shared_ptr<const kit::CaptureSampleBuffer> buffer,
                                                    std::optional<kit::Error> error) {
        auto self = weak.lock();
        if (!self) return;
        // Switching off the preview connection freezes the picture on screen once the shot is in;
        // the next start enables it again.
        if (auto preview = self->captureVideoPreviewLayer_)
          if (auto c = preview->connection()) c->setEnabled(false);
        std::shared_ptr<const kit::Image> image;
        const nlohmann::json* metadata = nullptr;
        if (buffer) {
          metadata = buffer->exifAttachment();
          if (auto data = kit::CaptureStillImageOutput::jpegStillImageNSDataRepresentation(*buffer))
            image = kit::Image::imageWithData(*data);
          // The crop comes before the orientation fix because its rectangle refers to the pixels
          // as the camera stored them. The crop keeps the orientation mark, so the fix can still
          // turn the smaller picture.
          if (image && exactSeenImage) image = self->cropImageUsingPreviewBounds(image);
          if (image && self->fixOrientationAfterCapture_) image = fixOrientation(image);
          // Data that yields no picture becomes an error even if the platform reported none, so
          // the caller need not guess why the image is null.
          if (!image && !error) error = kit::Error{"AVFoundationErrorDomain", -11800};
        }
        if (onCapture) onCapture(*self, image, metadata, error);
      });
}

std::shared_ptr<const kit::Image> VZCameraViewController::cropImageUsingPreviewBounds(
    const std::shared_ptr<const kit::Image>& image) const {
  if (!image || !captureVideoPreviewLayer_) return image;
  // The rectangle is in fractions of the camera picture, from 0 to 1. For 4000 by 3000 pixels, an
  // origin of (0.125, 0) and a size of (0.75, 1) cut 3000 by 3000 pixels starting at column 500.
  const kit::Rect r =
      captureVideoPreviewLayer_->metadataOutputRectOfInterestForRect(captureVideoPreviewLayer_->bounds());
  const cv::Mat& pixels = kit::matOf(*image);
  const double W = pixels.cols, H = pixels.rows;
  cv::Rect cut(static_cast<int>(std::lround(r.origin.x * W)), static_cast<int>(std::lround(r.origin.y * H)),
               static_cast<int>(std::lround(r.size.width * W)), static_cast<int>(std::lround(r.size.height * H)));
  // Rounding the origin and size separately can reach a pixel past the edge, and taking a part
  // outside the matrix would throw. If nothing is left after trimming, the whole image is
  // returned.
  cut &= cv::Rect(0, 0, pixels.cols, pixels.rows);
  if (cut.area() <= 0) return image;
  // A part of a cv::Mat shares the original's pixels; the clone gives the new image its own.
  return kit::imageFromMat(pixels(cut).clone(), 1, image->imageOrientation());
}

bool VZCameraViewController::isFlashAvailable() const {
  return captureDevice_ && captureDevice_->isFlashAvailable();
}

// 1 means on, 2 automatic and everything else off. If the device refuses the mode, the recorded
// value falls back to 0 and the result is false.
bool VZCameraViewController::setCameraFlash(uint64_t cameraFlash) {
  kit::CaptureFlashMode mode = cameraFlash == 1   ? kit::CaptureFlashMode::On
                               : cameraFlash == 2 ? kit::CaptureFlashMode::Auto
                                                  : kit::CaptureFlashMode::Off;
  const bool done = setFlashMode(mode);
  cameraFlash_ = done ? cameraFlash : 0;
  return done;
}

// Support is checked before anything is set, and a mode already in force succeeds without locking.
// A change needs the configuration lock, which is released again straight after.
bool VZCameraViewController::setFlashMode(kit::CaptureFlashMode mode) {
  if (!captureDevice_ || !captureDevice_->isFlashModeSupported(mode)) return false;
  if (captureDevice_->flashMode() == mode) return true;
  kit::Error error;
  if (!captureDevice_->lockForConfiguration(&error)) return false;
  captureDevice_->setFlashMode(mode);
  captureDevice_->unlockForConfiguration();
  return true;
}

// Returns the position in force afterwards, which is the old one if the other camera could not be
// opened.
uint64_t VZCameraViewController::togglePosition() {
  setCameraPosition(cameraPosition_ == 0 ? 1 : 0);
  return cameraPosition_;
}

void VZCameraViewController::setCameraPosition(uint64_t position) {
  if (position == cameraPosition_) return;
  if (!session_) {
    // Nothing is open yet: the first start opens the camera at this position.
    cameraPosition_ = position;
    return;
  }
  // Inputs are exchanged between begin and commit so that the session takes the change as one
  // step. Each way out below must commit, or the configuration would stay open.
  session_->beginConfiguration();
  auto inputs = session_->inputs();
  std::shared_ptr<kit::CaptureDeviceInput> old = inputs.empty() ? nullptr : inputs.front();
  if (old) session_->removeInput(old);
  const bool oldAtBack = old && old->device() && old->device()->position() == kit::CaptureDevicePosition::Back;
  // The new camera is the one on the opposite side from the input just removed; with no earlier
  // input it is the back camera.
  auto device = cameraWithPosition(oldAtBack ? kit::CaptureDevicePosition::Front : kit::CaptureDevicePosition::Back);
  if (!device) {
    session_->commitConfiguration();
    return;
  }
  kit::Error error;
  auto input = kit::CaptureDeviceInput::deviceInputWithDevice(device, &error);
  if (!input) {
    reportError(error);
    session_->commitConfiguration();
    return;
  }
  // Recorded only once the new input has opened, so a failed switch does not report a camera that
  // is not in use.
  cameraPosition_ = position;
  session_->addInput(input);
  deviceInput_ = input;
  session_->commitConfiguration();
  setCaptureDevice(device);
}

std::shared_ptr<kit::CaptureDevice> VZCameraViewController::cameraWithPosition(kit::CaptureDevicePosition position) {
  return kit::CaptureDevice::deviceWithPosition(position);
}

// The device is stored first because setCameraFlash acts on it. The flash starts at off for each
// new device, and that is settled before the listener is called.
void VZCameraViewController::setCaptureDevice(const std::shared_ptr<kit::CaptureDevice>& device) {
  captureDevice_ = device;
  setCameraFlash(0);
  if (onDeviceChange_) onDeviceChange_(*this, device);
}

void VZCameraViewController::reportError(const kit::Error& error) {
  if (onError_) onError_(*this, error);
}

void VZCameraViewController::alterFocusBox(std::shared_ptr<kit::Layer> layer,
                                           std::shared_ptr<kit::Animation> animation) {
  focusBoxLayer_ = std::move(layer);
  focusBoxAnimation_ = std::move(animation);
}

// Expects a point in the camera's own 0 to 1 coordinates, not in view points. A camera without
// point focus or autofocus is skipped silently, while a failed lock is reported.
void VZCameraViewController::focusAtPoint(kit::Point point) {
  auto device = deviceInput_ ? deviceInput_->device() : nullptr;
  if (!device || !device->isFocusPointOfInterestSupported() ||
      !device->isFocusModeSupported(kit::CaptureFocusMode::AutoFocus))
    return;
  kit::Error error;
  if (device->lockForConfiguration(&error)) {
    device->setFocusPointOfInterest(point);
    device->setFocusMode(kit::CaptureFocusMode::AutoFocus);
    device->unlockForConfiguration();
  } else {
    reportError(error);
  }
}

void VZCameraViewController::showFocusBox(kit::Point point) {
  if (focusBoxLayer_) {
    // A fade still running from an earlier tap is removed, so the new one starts at full strength.
    focusBoxLayer_->removeAllAnimations();
    kit::Transaction::begin();
    // Without this the layer would glide to its new position by implicit animation instead of
    // appearing at the tap.
    kit::Transaction::setDisableActions(true);
    focusBoxLayer_->setPosition(point);
    kit::Transaction::commit();
  }
  // A copy is added so that the stored animation stays a template for later taps.
  if (focusBoxAnimation_ && focusBoxLayer_) focusBoxLayer_->addAnimation(focusBoxAnimation_->copy(), "animateOpacity");
}

// The camera's x axis runs down the upright view and its y axis from right to left, so view y
// becomes x and view x is reversed into y. The centre, (0.5, 0.5), is the answer for a missing
// layer, an unknown picture size or a tap on a bar.
kit::Point VZCameraViewController::convertToPointOfInterestFromViewCoordinates(kit::Point p) const {
  kit::Point result{0.5, 0.5};
  if (!captureVideoPreviewLayer_) return result;
  const kit::Size frame = captureVideoPreviewLayer_->frame().size;
  const double w = frame.width, h = frame.height, x = p.x, y = p.y;
  const std::string& gravity = captureVideoPreviewLayer_->videoGravity();
  if (gravity == kit::kLayerVideoGravityResize) return {y / h, 1 - x / w};
  std::optional<kit::Size> aperture;
  auto inputs = session_ ? session_->inputs() : std::vector<std::shared_ptr<kit::CaptureDeviceInput>>{};
  if (!inputs.empty())
    for (const auto& port : inputs.back()->ports())
      if (port.mediaType == kit::kMediaTypeVideo) {
        aperture = port.cleanAperture;
        break;
      }
  if (!aperture || aperture->width <= 0 || aperture->height <= 0 || w <= 0 || h <= 0) return result;
  // The aperture is given lying on its side, so height over width is the proportion of the upright
  // picture, comparable with the view's width over height.
  const double a = aperture->height / aperture->width, v = w / h;
  if (gravity == kit::kLayerVideoGravityResizeAspect) {
    if (v > a) {
      const double x2 = h * a, bar = (w - x2) / 2;
      if (bar <= x && x <= bar + x2) result = {y / h, 1 - (x - bar) / x2};
    } else {
      // Bars lie above and below. A 640 by 480 aperture in a 300 by 500 view gives a picture 400
      // high with bars of 50, so a tap at (75, 150) becomes (0.25, 0.75), and one at y 20 keeps
      // the centre.
      const double y2 = w / a, bar = (h - y2) / 2;
      if (bar <= y && y <= bar + y2) result = {(y - bar) / y2, 1 - x / w};
    }
  } else if (gravity == kit::kLayerVideoGravityResizeAspectFill) {
    if (v > a) {
      // The filled picture is taller than the view and half the excess is cut off at the top. The
      // same aperture in a 300 by 300 view is 400 high, so a tap at y 0 gives 50 / 400 = 0.125.
      const double y2 = aperture->width * (w / aperture->height);
      result = {(y + (y2 - h) / 2) / y2, (w - x) / w};
    } else {
      const double x2 = aperture->height * (h / aperture->width);
      result = {y / h, 1 - (x + (x2 - w) / 2) / x2};
    }
  }
  return result;
}

// Status bar values 2 to 4 are passed on as they are; all others, 0 included, count as portrait.
kit::CaptureVideoOrientation VZCameraViewController::orientationForConnection() {
  const int64_t o = kit::Application::sharedApplication().statusBarOrientation();
  if (o >= 2 && o <= 4) return kit::CaptureVideoOrientation(o);
  return kit::CaptureVideoOrientation::Portrait;
}

kit::Point VZCameraViewController::currentTouchPoint() const {
  std::lock_guard<std::mutex> lock(touchMutex_);
  return currentTouchPoint_;
}

// Exchanging the flag hands each change out once, so a frame without a new tap gets nothing. The
// pan length restarts with the new point, as it belongs to the tap before.
std::optional<kit::Point> VZCameraViewController::takeTouchPoint() {
  if (!isCurrentTouchPointChanged_.exchange(false)) return std::nullopt;
  lengthofPan_ = 0;
  return currentTouchPoint();
}

// The tap is read in two coordinate systems: the preview's for sampling the frame's colour, and
// the whole view's for the focus and its box. With tapToFocus_ off neither happens.
void VZCameraViewController::previewTapped(kit::GestureRecognizer& recognizer) {
  if (!tapToFocus_) return;
  {
    std::lock_guard<std::mutex> lock(touchMutex_);
    currentTouchPoint_ = recognizer.locationInView(preview_.get());
  }
  // Set after the point is stored, so a frame that sees the flag cannot pick up the position from
  // before this tap.
  isCurrentTouchPointChanged_ = true;
  const kit::Point p = recognizer.locationInView(view().get());
  focusAtPoint(convertToPointOfInterestFromViewCoordinates(p));
  showFocusBox(p);
}

// Goes through the delegate rather than straight to capture, so the screen's own shot sequence
// runs, with its waiting indicator and blocked controls.
void VZCameraViewController::previewDoubleTapped() {
  if (auto d = delegate()) d->snapPhoto();
}

// Called on the serial queue set in start, and the delegate does its work before this returns.
// Samples without pixels are skipped.
void VZCameraViewController::captureOutputDidOutputSampleBuffer(kit::CaptureVideoDataOutput&,
                                                                const kit::CaptureSampleBuffer& buffer,
                                                                kit::CaptureConnection&) {
  const kit::PixelBuffer* pixels = buffer.imageBuffer();
  if (!pixels) return;
  auto image = kit::imageFromSampleBuffer(buffer);
  if (m_glDraw_) m_glDraw_->setImageSize({double(pixels->width), double(pixels->height)});
  // The frame borrows the sample buffer's memory instead of copying it, so its data pointer must
  // not be kept after this call.
  BGRAVideoFrame frame{pixels->width, pixels->height, pixels->bytesPerRow, pixels->baseAddress};
  if (auto d = delegate()) d->processImage(frame, m_glDraw_, image);
}

void VZCameraViewController::displayFoundMarkers(bool found) {
  if (auto d = delegate()) d->displayFoundMarkers(found);
}
