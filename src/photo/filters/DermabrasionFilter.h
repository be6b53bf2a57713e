#pragma once

#include <memory>

#include "kit/core/Make.h"
#include "kit/graphics/Image.h"
#include "lq/Forward.h"

// Skin smoothing of one still picture through the pipeline's edge-preserving (bilateral) blur,
// rendered on request. Results are produced synchronously on the calling thread.
class DermabrasionFilter : public kit::Object {
 public:
  // Keeps the picture and chains it to a bilateral filter with the pipeline's default settings.
  virtual void initWithImage(kit::ImagePtr image);
  // A new picture, source and filter (earlier settings are lost); the old source feeds nothing.
  void resetSrcImage(kit::ImagePtr image);

  // Renders with the filter's current settings (nullptr when there is nothing to render).
  kit::ImagePtr getImageWithDefaultParameter();
  // Sets the distance normalisation factor (only when it differs), then renders.
  kit::ImagePtr getImageWithFilterParameter(float factor);
  // Sets the texel spacing multiplier and the distance normalisation factor, then renders.
  kit::ImagePtr getImageWithFilterParameter1(float spacing, float factor);

  const kit::ImagePtr& rawImage() const { return rawImage_; }
  const std::shared_ptr<lq::Picture>& stillImageSrc() const { return stillImageSrc_; }
  const std::shared_ptr<lq::BilateralFilter>& stillImageFilter() const { return stillImageFilter_; }

 private:
  void connect(kit::ImagePtr image);
  kit::ImagePtr render();

  kit::ImagePtr rawImage_;
  std::shared_ptr<lq::Picture> stillImageSrc_;
  std::shared_ptr<lq::BilateralFilter> stillImageFilter_;
};
