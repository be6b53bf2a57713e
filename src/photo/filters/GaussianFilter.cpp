/*
 * Feeds a picture through one blur filter and reads the result back on request. The two setup
 * calls put different blurs, edge-preserving or plain Gaussian, in the same field, so the getters
 * work with either.
 */
#include "photo/filters/GaussianFilter.h"

#include "lq/images/ImagePipeline.h"

void GaussianFilter::initWithImage(kit::ImagePtr image) {
  rawImage_ = std::move(image);
  stillImageSrc_ = std::make_shared<lq::Picture>(rawImage_);
  stillImageFilter_ = std::make_shared<lq::BilateralFilter>();
  stillImageSrc_->addTarget(stillImageFilter_);
}

// rawImage_ only decides whether there is something to render; the pixels come from the source, so
// setRawImage alone does not change the result.
kit::ImagePtr GaussianFilter::render() {
  // Nothing to render: an armed capture would only wait out its time-out.
  if (!stillImageSrc_ || !stillImageFilter_ || !rawImage_ || rawImage_->isEmpty()) return nullptr;
  stillImageFilter_->useNextFrameForImageCapture();
  stillImageSrc_->processImage();
  return stillImageFilter_->imageFromCurrentFramebuffer();
}

kit::ImagePtr GaussianFilter::getImageWithFilterSpaceParameter(float spacing, float radius) {
  if (!stillImageFilter_) return nullptr;
  if (spacing != stillImageFilter_->texelSpacingMultiplier()) stillImageFilter_->setTexelSpacingMultiplier(spacing);
  // Both settings stay on the filter and also apply to later default renders.
  stillImageFilter_->setBlurRadiusInPixels(radius);
  return render();
}

kit::ImagePtr GaussianFilter::getImageWithDefaultParameter() {
  return render();
}

void GaussianFilter::resetSrcImage(kit::ImagePtr image) {
  rawImage_ = std::move(image);
  if (stillImageSrc_) stillImageSrc_->removeAllTargets();
  stillImageSrc_ = std::make_shared<lq::Picture>(rawImage_);
  // The new filter starts from its own defaults, so an earlier spacing and radius are lost.
  stillImageFilter_ = std::make_shared<lq::GaussianBlurFilter>();
  stillImageSrc_->addTarget(stillImageFilter_);
}
