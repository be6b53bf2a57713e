#pragma once

#include <memory>

#include "kit/core/Make.h"
#include "kit/graphics/Image.h"
#include "lq/Forward.h"

// A blurred copy of one still picture through the image pipeline, for blurred backgrounds: made
// for one picture, asked once. Results are produced synchronously on the calling thread.
class GaussianFilter : public kit::Object {
 public:
  // Keeps the picture and chains it to an edge-preserving (bilateral) blur.
  virtual void initWithImage(kit::ImagePtr image);

  // Sets the texel spacing (when it differs from the filter's) and the radius in pixels, renders
  // the picture once and returns the blurred frame (nullptr when there is nothing to render).
  kit::ImagePtr getImageWithFilterSpaceParameter(float spacing, float radius);
  // The same render with the filter's current settings.
  kit::ImagePtr getImageWithDefaultParameter();
  // A new picture, chained to a plain Gaussian blur; the old source feeds nothing any more.
  void resetSrcImage(kit::ImagePtr image);

  const kit::ImagePtr& rawImage() const { return rawImage_; }
  void setRawImage(kit::ImagePtr image) { rawImage_ = std::move(image); }
  const std::shared_ptr<lq::Picture>& stillImageSrc() const { return stillImageSrc_; }
  void setStillImageSrc(std::shared_ptr<lq::Picture> source) { stillImageSrc_ = std::move(source); }
  const std::shared_ptr<lq::GaussianBlurFilter>& stillImageFilter() const { return stillImageFilter_; }
  void setStillImageFilter(std::shared_ptr<lq::GaussianBlurFilter> filter) { stillImageFilter_ = std::move(filter); }

 private:
  kit::ImagePtr render();

  kit::ImagePtr rawImage_;
  std::shared_ptr<lq::Picture> stillImageSrc_;
  std::shared_ptr<lq::GaussianBlurFilter> stillImageFilter_;
};
