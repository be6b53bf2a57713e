#pragma once

#include <memory>
#include <string>

#include "kit/capture/CaptureSession.h"
#include "kit/capture/FrameFit.h"
#include "kit/views/Layer.h"

namespace kit {

inline constexpr const char* kLayerVideoGravityResize = "AVLayerVideoGravityResize";
inline constexpr const char* kLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline constexpr const char* kLayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";

// The live picture of a session: the newest frame turned by the connection's orientation (portrait:
// the frame's left edge on top) and placed by the gravity. With its connection disabled it keeps
// its last frame. Converts between its points and the normalised sensor space (0…1, origin at the
// landscape sensor's top left).
class CaptureVideoPreviewLayer : public Layer {
 public:
  static std::shared_ptr<CaptureVideoPreviewLayer> layerWithSession(const std::shared_ptr<CaptureSession>& session);
  ~CaptureVideoPreviewLayer() override;

  std::shared_ptr<CaptureSession> session() const { return session_.lock(); }
  const std::string& videoGravity() const { return gravity_; }
  void setVideoGravity(const std::string& gravity);
  std::shared_ptr<CaptureConnection> connection() const;

  // How the layer places its frames in its bounds: the gravity's mode (aspect fit, aspect fill or
  // stretched) and the connection's turn. Whatever is drawn over the preview goes through the same
  // fit (FrameFit::of with the frame's size) to lie where the frame's pixels show.
  ContentMode contentMode() const;
  ImageOrientation pictureOrientation() const;
  // The fit of the session's frames (its input's clean aperture) in the layer's bounds.
  FrameFit frameFit() const;

  Point captureDevicePointOfInterestForPoint(Point layerPoint) const;
  Point pointForCaptureDevicePointOfInterest(Point pointOfInterest) const;
  Rect metadataOutputRectOfInterestForRect(const Rect& layerRect) const;
  Rect rectForMetadataOutputRectOfInterest(const Rect& rectOfInterest) const;

 private:
  class Tap;
  void showNewest();
  std::weak_ptr<CaptureSession> session_;
  std::shared_ptr<Tap> tap_;
  std::string gravity_ = kLayerVideoGravityResizeAspect;
};

}  // namespace kit
