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
      newest = frame.rows;
      newestOpaque = frame.opaque;
    }
    if (posted.exchange(true)) return;
    RunLoop::main().post([weak = layer] {
      if (auto l = weak.lock()) l->showNewest();
    });
  }
};

namespace {

// The display's normalised point (u, v) in the sensor's normalised space, and back.
Point toSensor(Point d, ImageOrientation o) {
  switch (o) {
    case ImageOrientation::Right:
      return {d.y, 1 - d.x};
    case ImageOrientation::Left:
      return {1 - d.y, d.x};
    case ImageOrientation::Down:
      return {1 - d.x, 1 - d.y};
    default:
      return d;
  }
}

Point fromSensor(Point s, ImageOrientation o) {
  switch (o) {
    case ImageOrientation::Right:
      return {1 - s.y, s.x};
    case ImageOrientation::Left:
      return {s.y, 1 - s.x};
    case ImageOrientation::Down:
      return {1 - s.x, 1 - s.y};
    default:
      return s;
  }
}

bool quarterTurned(ImageOrientation o) {
  return o == ImageOrientation::Right || o == ImageOrientation::Left;
}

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

Rect spanning(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

}  // namespace

std::shared_ptr<CaptureVideoPreviewLayer> CaptureVideoPreviewLayer::layerWithSession(
    const std::shared_ptr<CaptureSession>& session) {
  auto l = make<CaptureVideoPreviewLayer>();
  l->session_ = session;
  l->tap_ = make<Tap>();
  l->tap_->layer = l;
  l->tap_->connection()->setVideoOrientation(CaptureVideoOrientation::Portrait);
  l->setContentsGravity(contentsGravityOf(l->gravity_));
  if (session) session->attachPreview(l->tap_);
  return l;
}

CaptureVideoPreviewLayer::~CaptureVideoPreviewLayer() {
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
    tap_->posted = false;
  }
  if (rows.empty() || !tap_->connection()->isEnabled()) return;
  const auto o = imageOrientationForVideoOrientation(int(tap_->connection()->videoOrientation()));
  setContents(opaque ? imageFromOpaqueMat(rows, 1, o) : imageFromMat(rows, 1, o));
}

Rect CaptureVideoPreviewLayer::pictureRect(int* orientation) const {
  const auto o = imageOrientationForVideoOrientation(int(tap_->connection()->videoOrientation()));
  *orientation = int(o);
  const auto ports = tap_->connection()->inputPorts();
  const Rect b = bounds();
  if (ports.empty() || gravity_ == kLayerVideoGravityResize) return b;
  Size aperture = ports.front().cleanAperture;
  if (quarterTurned(o)) aperture = {aperture.height, aperture.width};
  return Renderer::contentRect(contentModeOf(gravity_), aperture, b);
}

Point CaptureVideoPreviewLayer::captureDevicePointOfInterestForPoint(Point p) const {
  int o = 0;
  const Rect r = pictureRect(&o);
  if (r.width() <= 0 || r.height() <= 0) return {0.5, 0.5};
  return toSensor({(p.x - r.minX()) / r.width(), (p.y - r.minY()) / r.height()}, ImageOrientation(o));
}

Point CaptureVideoPreviewLayer::pointForCaptureDevicePointOfInterest(Point s) const {
  int o = 0;
  const Rect r = pictureRect(&o);
  const Point d = fromSensor(s, ImageOrientation(o));
  return {r.minX() + d.x * r.width(), r.minY() + d.y * r.height()};
}

Rect CaptureVideoPreviewLayer::metadataOutputRectOfInterestForRect(const Rect& rect) const {
  return spanning(captureDevicePointOfInterestForPoint({rect.minX(), rect.minY()}),
                  captureDevicePointOfInterestForPoint({rect.maxX(), rect.maxY()}));
}

Rect CaptureVideoPreviewLayer::rectForMetadataOutputRectOfInterest(const Rect& rect) const {
  return spanning(pointForCaptureDevicePointOfInterest({rect.minX(), rect.minY()}),
                  pointForCaptureDevicePointOfInterest({rect.maxX(), rect.maxY()}));
}

}  // namespace kit
