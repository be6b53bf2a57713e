#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"
#include "tryon/pipeline/VZNailPicture.h"

namespace cv {
class Mat;
}
class EAGLView;
class OpenGLDrawARNail;

// The camera's drawing set-up without a screen: a GL view turned a quarter turn as the camera lays
// it over its preview, the drawing facade with a design's five textures and the camera's nail size,
// and the read-back frame composited over the camera frame with its alpha.
class VZTryOnCompositor {
 public:
  // The GL view's long side in points, as on a 375-point-wide phone (W x 4 / 3).
  static constexpr double kViewLongSide = 500;
  // The design pictures paint the nail in the half of their 22 x 44-point rectangle that is turned
  // towards the nail's base, the free edge on the nail point (the tip): the painted nail's centre
  // lies this many points from the tip towards the base.
  static constexpr double kPaintedCentrePoints = 9.95;

  // The centre of the painted nail of a nail drawn at `tip` (frame pixels) with the nail angle
  // `angleDegrees`, in the pixels of a frame of `frameSize`.
  static kit::Point paintedNailCentre(kit::Point tip, double angleDegrees, kit::Size frameSize);

  VZTryOnCompositor(kit::Size frameSize, const std::vector<std::string>& designTextures);
  ~VZTryOnCompositor();

  OpenGLDrawARNail& facade() { return *facade_; }
  // The facade's drawing of nails at `tips` (frame pixels) turned by `angles`, clearing and drawing
  // only round them: what composing reads back.
  void drawNails(const std::vector<kit::Point>& tips, const std::vector<float>& angles);
  // The camera's drawing of nails painted on the frame (VZTryOnPipeline::paintNails): each from its
  // picture, or from the design at its tip where it has none.
  void drawPaintedNails(const std::vector<kit::Point>& tips, const std::vector<float>& angles,
                        const std::vector<VZNailPicture>& pictures);
  // The last presented GL frame over the camera frame (both frame-sized, landscape).
  kit::ImagePtr compose(const kit::Image& cameraFrame) const;
  // The same, drawn straight into the pixels of a frame (BGRA, landscape) that nothing else reads.
  // Only the squares round the nails last drawn are read back from GL and laid over the frame.
  void composeInto(cv::Mat& frame) const;

 private:
  struct Buffers;  // read-back and blending buffers, kept from frame to frame
  std::shared_ptr<EAGLView> view_;
  std::shared_ptr<OpenGLDrawARNail> facade_;
  std::unique_ptr<Buffers> buffers_;
  kit::Size frameSize_;
};
