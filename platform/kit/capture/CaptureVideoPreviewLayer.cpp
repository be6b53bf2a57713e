/*
 * Shows a session's newest frame in a layer and converts points and rectangles between the layer
 * and the sensor. A private output, the tap, stores each frame and posts at most one pending
 * update to the main loop, where showNewest makes it the layer's contents. Frames that arrive
 * before that turn replace one another, so a slow main loop skips frames instead of building a
 * backlog. The conversions all go through frameFit, which combines the gravity, the connection's
 * turn and the input's aperture.
 */
#include "kit/capture/CaptureVideoPreviewLayer.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "kit/capture/CaptureFrame.h"
#include "kit/capture/CaptureSampleBuffer.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/views/View.h"

namespace kit {

// Takes the session's frames for the layer; the newest one is shown on the main loop's next turn.
class CaptureVideoPreviewLayer::Tap : public CaptureOutput {
 public:
  std::weak_ptr<CaptureVideoPreviewLayer> layer;
  // Guards newest and newestOpaque as a pair, so that a frame is not shown with the opacity of
  // another.
  std::mutex mu;
  cv::Mat newest;
  bool newestOpaque = false;
  std::atomic<bool> posted{false};
  const std::shared_ptr<CaptureConnection>& connection() const { return connection_; }

 protected:
  void frameArrived(const CaptureFrame& frame) override {
    if (!connection_->isEnabled()) return;
    {
      std::lock_guard lock(mu);
      // Assigning a Mat shares the pixels and copies none.
      newest = frame.rows;
      newestOpaque = frame.opaque;
    }
    // An update already posted will pick up the frame just stored, so a second one is not needed.
    if (posted.exchange(true)) return;
    RunLoop::main().post([weak = layer] {
      if (auto l = weak.lock()) l->showNewest();
    });
  }
};

namespace {

// Any unknown gravity means stretching. contentsGravityOf must make the same choices, or the
// conversions would disagree with what is drawn.
ContentMode contentModeOf(const std::string& gravity) {
  if (gravity == kLayerVideoGravityResizeAspect) return ContentMode::ScaleAspectFit;
  if (gravity == kLayerVideoGravityResizeAspectFill) return ContentMode::ScaleAspectFill;
  return ContentMode::ScaleToFill;
}

std::string contentsGravityOf(const std::string& gravity) {
  if (gravity == kLayerVideoGravityResizeAspect) return "resizeAspect";
  if (gravity == kLayerVideoGravityResizeAspectFill) return "resizeAspectFill";
  return "resize";
}

// Builds a rectangle from two opposite corners in any order, since a turn can swap which one is
// smaller. Corners (0.8, 0.1) and (0.2, 0.6) give origin (0.2, 0.1) and size 0.6 by 0.5.
Rect spanning(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

}  // namespace

std::shared_ptr<CaptureVideoPreviewLayer> CaptureVideoPreviewLayer::layerWithSession(
    const std::shared_ptr<CaptureSession>& session) {
  auto l = make<CaptureVideoPreviewLayer>();
  l->session_ = session;
  l->tap_ = make<Tap>();
  // The tap knows its layer before it is attached below, because frames may arrive as soon as it
  // is.
  l->tap_->layer = l;
  l->tap_->connection()->setVideoOrientation(CaptureVideoOrientation::Portrait);
  // gravity_ starts with a default that never passed through setVideoGravity, so it is applied to
  // the layer here.
  l->setContentsGravity(contentsGravityOf(l->gravity_));
  if (session) session->attachPreview(l->tap_);
  return l;
}

CaptureVideoPreviewLayer::~CaptureVideoPreviewLayer() {
  // The session is held weakly and may already be gone, in which case there is nothing to detach
  // from.
  if (auto s = session_.lock()) s->detachPreview(tap_.get());
}

void CaptureVideoPreviewLayer::setVideoGravity(const std::string& gravity) {
  gravity_ = gravity;
  setContentsGravity(contentsGravityOf(gravity));
}

std::shared_ptr<CaptureConnection> CaptureVideoPreviewLayer::connection() const {
  return tap_->connection();
}

void CaptureVideoPreviewLayer::showNewest() {
  cv::Mat rows;
  bool opaque = false;
  {
    std::lock_guard lock(tap_->mu);
    rows = tap_->newest;
    opaque = tap_->newestOpaque;
    // Cleared under the same lock that reads the frame. A frame stored later then finds the flag
    // down and posts again; clearing it after the lock could leave that frame unshown until
    // another arrived.
    tap_->posted = false;
  }
  // The connection is checked again because it may have been disabled after the update was posted;
  // the last contents then stay.
  if (rows.empty() || !tap_->connection()->isEnabled()) return;
  const auto o = imageOrientationForVideoOrientation(int(tap_->connection()->videoOrientation()));
  setContents(opaque ? imageFromOpaqueMat(rows, 1, o) : imageFromMat(rows, 1, o));
}

ContentMode CaptureVideoPreviewLayer::contentMode() const {
  return contentModeOf(gravity_);
}

ImageOrientation CaptureVideoPreviewLayer::pictureOrientation() const {
  return imageOrientationForVideoOrientation(int(tap_->connection()->videoOrientation()));
}

FrameFit CaptureVideoPreviewLayer::frameFit() const {
  const auto ports = tap_->connection()->inputPorts();
  // Without an input the picture's shape is not known: it is taken to fill the layer.
  const Size aperture = ports.empty() ? Size{} : ports.front().cleanAperture;
  const Rect b = bounds();
  if (aperture.width <= 0 || aperture.height <= 0) {
    const bool turned =
        pictureOrientation() == ImageOrientation::Right || pictureOrientation() == ImageOrientation::Left;
    // The size is given before the turn, so the sides are swapped for a quarter turn: a 320x480
    // layer gets a 480x320 frame, which fills it exactly once turned.
    const Size filling = turned ? Size{b.height(), b.width()} : b.size;
    return FrameFit::of(filling, b, ContentMode::ScaleToFill, pictureOrientation());
  }
  return FrameFit::of(aperture, b, contentMode(), pictureOrientation());
}

Point CaptureVideoPreviewLayer::captureDevicePointOfInterestForPoint(Point p) const {
  const FrameFit fit = frameFit();
  const Rect r = fit.picture();
  // An empty picture has no inside to measure and would divide by zero, so the centre is returned.
  if (r.width() <= 0 || r.height() <= 0) return {0.5, 0.5};
  // The point becomes a fraction of the shown picture, not of the layer, before the turn is
  // undone. With aspect fill a picture 400 wide may start at -50 in a layer 300 wide; x = 150 then
  // gives 200 / 400 = 0.5.
  return FrameFit::sensorFromShown({(p.x - r.minX()) / r.width(), (p.y - r.minY()) / r.height()}, fit.orientation());
}

Point CaptureVideoPreviewLayer::pointForCaptureDevicePointOfInterest(Point s) const {
  const FrameFit fit = frameFit();
  // Normalised values are scaled to frame pixels first: 0.5 across a frame 1280 wide is 640.
  return fit.toShown(Point{s.x * fit.frame().width, s.y * fit.frame().height});
}

// Two opposite corners are enough, since quarter and half turns keep a rectangle's sides parallel
// to the axes.
Rect CaptureVideoPreviewLayer::metadataOutputRectOfInterestForRect(const Rect& rect) const {
  return spanning(captureDevicePointOfInterestForPoint({rect.minX(), rect.minY()}),
                  captureDevicePointOfInterestForPoint({rect.maxX(), rect.maxY()}));
}

Rect CaptureVideoPreviewLayer::rectForMetadataOutputRectOfInterest(const Rect& rect) const {
  return spanning(pointForCaptureDevicePointOfInterest({rect.minX(), rect.minY()}),
                  pointForCaptureDevicePointOfInterest({rect.maxX(), rect.maxY()}));
}

}  // namespace kit
