/*
 * Builds the chain that still-picture filters share and swaps its source once a picture is there.
 * After setUpChain the passthrough filter feeds look 0; attachStillImage later puts a still source
 * in its place on input 0. Subclasses call setUpChain first, since the other methods use the
 * filters and views it creates.
 */
#include "photo/filters/IFStillImageChain.h"

#include <cstdio>

#include "kit/core/Log.h"
#include "kit/core/Queue.h"
#include "kit/stores/Bundle.h"
#include "kit/views/Layer.h"
#include "photo/filters/IFImageFilter.h"
#include "photo/filters/IFPresets.h"

void IFStillImageChain::setUpChain(const kit::Rect& viewFrame, const std::string& queueSuffix) {
  prepareFilterQueue_ = kit::Queue::serial(kit::Bundle::main().identifier() + queueSuffix);
  rotationFilter_ = std::make_shared<lq::PassthroughFilter>();
  filter_ = ifpresets::all()[0].make();
  internalFilter_ = filter_;
  rotationFilter_->addTarget(filter_);
  for (int k = 1; k <= kMapSlots; ++k) filter_->disableFrameCheck(k);
  gpuImageView_ = kit::make<lq::PipelineView>();
  gpuImageView_->initWithFrame(viewFrame);
  filter_->addTarget(gpuImageView_);
  gpuImageView_->layer()->setContentsScale(2.0);
  gpuImageView_HD_ = kit::make<lq::PipelineView>();
  gpuImageView_HD_->initWithFrame(gpuImageView_->bounds());
  gpuImageView_HD_->setBackgroundColor(kit::Color::grayColor());
  gpuImageView_HD_->setHidden(true);
  gpuImageView_->addSubview(gpuImageView_HD_);
}

bool IFStillImageChain::attachStillImage() {
  // False means either that there is no usable picture or that a source already exists; callers
  // tell the two apart by testing stillImageSource_.
  if (!rawImage_ || rawImage_->isEmpty() || stillImageSource_) return false;
  // Frees input 0, so that the still source below is its only feed.
  rotationFilter_->removeTarget(filter_);
  char line[96];
  std::snprintf(line, sizeof line, "rawImage w = %f, rawImage h = %f", rawImage_->size().width,
                rawImage_->size().height);
  kit::logInfo(line);
  stillImageSource_ = std::make_shared<lq::Picture>(rawImage_);
  stillImageSource_->addTarget(filter_, 0);
  return true;
}

void IFStillImageChain::resetGPUViewRect(const kit::Rect& rect) {
  gpuImageView_->setFrame(rect);
  // The inner view fills the outer one, so it is sized from the outer bounds after those have
  // changed.
  gpuImageView_HD_->setFrame(gpuImageView_->bounds());
}
