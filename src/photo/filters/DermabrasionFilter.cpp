/*
 * Chains a picture source to a bilateral filter and renders the chain anew on each request. Source
 * and filter are built together, and the getters set their parameters on that filter before
 * sharing one render path, so settings carry over to later calls until the picture is replaced.
 */
#include "photo/filters/DermabrasionFilter.h"

#include "lq/images/ImagePipeline.h"

void DermabrasionFilter::connect(kit::ImagePtr image) {
  rawImage_ = std::move(image);
  stillImageSrc_ = std::make_shared<lq::Picture>(rawImage_);
  stillImageFilter_ = std::make_shared<lq::BilateralFilter>();
  stillImageSrc_->addTarget(stillImageFilter_);
}

void DermabrasionFilter::initWithImage(kit::ImagePtr image) {
  connect(std::move(image));
}

void DermabrasionFilter::resetSrcImage(kit::ImagePtr image) {
  // The old source may still be held by a caller of stillImageSrc(), so it is detached before
  // being replaced.
  if (stillImageSrc_) stillImageSrc_->removeAllTargets();
  connect(std::move(image));
}

kit::ImagePtr DermabrasionFilter::render() {
  // Nothing to render: an armed capture would only wait out its time-out.
  if (!stillImageSrc_ || !rawImage_ || rawImage_->isEmpty()) return nullptr;
  // The order matters: arm the capture, let the source push its frame, then read that frame.
  stillImageFilter_->useNextFrameForImageCapture();
  stillImageSrc_->processImage();
  return stillImageFilter_->imageFromCurrentFramebuffer();
}

kit::ImagePtr DermabrasionFilter::getImageWithDefaultParameter() {
  return render();
}

kit::ImagePtr DermabrasionFilter::getImageWithFilterParameter(float factor) {
  // The filter is null until a picture has been connected.
  if (!stillImageFilter_) return nullptr;
  if (factor != stillImageFilter_->distanceNormalizationFactor())
    stillImageFilter_->setDistanceNormalizationFactor(factor);
  return render();
}

kit::ImagePtr DermabrasionFilter::getImageWithFilterParameter1(float spacing, float factor) {
  if (!stillImageFilter_) return nullptr;
  stillImageFilter_->setTexelSpacingMultiplier(spacing);
  stillImageFilter_->setDistanceNormalizationFactor(factor);
  return render();
}
