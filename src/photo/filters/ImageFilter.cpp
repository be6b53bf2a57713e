/*
 * Switches a still picture from look to look in two stages. prepare() makes the filter and map
 * sources without touching the instance, so it can run on the queue; switchToNewFilter() then
 * rewires the chain, renders once and calls the delegate. switchFilter() joins the stages through
 * the queue and the main run loop, while switchFilterNow() runs them back to back. Both first make
 * sure the still source exists and is cut off from its old targets.
 */
#include "photo/filters/ImageFilter.h"

#include <cstdio>

#include "kit/core/Log.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "photo/filters/IFImageFilter.h"
#include "photo/filters/IFPresets.h"
#include "photo/filters/ImageFilterDelegate.h"

ImageFilter::~ImageFilter() = default;

void ImageFilter::initWithImageSize(const kit::Rect& frame, bool highVideoQuality, const kit::ImagePtr& image) {
  (void)highVideoQuality;  // the contents scale is 2 either way
  // The instance itself gets an empty frame; the given one goes to the preview views.
  lq::PipelineView::initWithFrame({});
  setUpChain(frame, ".prepareFilterQueue");
  rawImage_ = image;
  char line[96];
  const kit::Size screen = kit::Screen::main().bounds().size;
  std::snprintf(line, sizeof line, "%f", screen.width);
  kit::logInfo(line);
  std::snprintf(line, sizeof line, "%f", screen.height);
  kit::logInfo(line);
}

void ImageFilter::initWithImageSize(const kit::Rect& frame, bool highVideoQuality) {
  initWithImageSize(frame, highVideoQuality, nullptr);
}

void ImageFilter::SetFilter(int32_t index, const kit::ImagePtr& srcImage) {
  rawImage_ = srcImage;
  switchFilter(index);
}

void ImageFilter::switchFilter(int32_t index) {
  // A source made just now already feeds only the current filter. An older one still feeds
  // whatever the last switch wired, so it is cut loose first.
  if (!attachStillImage() && stillImageSource_) {
    stillImageSource_->removeAllTargets();
  }
  forceSwitchToNewFilter(index);
}

void ImageFilter::switchFilterNow(int32_t index) {
  if (!attachStillImage() && stillImageSource_) {
    stillImageSource_->removeAllTargets();
  }
  currentFilterType_ = index;
  // Keeps the instance alive through the delegate call, which may drop the last outside reference.
  auto keep = self<ImageFilter>();
  switchToNewFilter(prepare(index));
}

void ImageFilter::forceSwitchToNewFilter(int32_t index) {
  currentFilterType_ = index;
  // The task holds the instance until it has run.
  auto self = this->self<ImageFilter>();
  // The queue is serial and each task posts its own result, so looks are wired in the order they
  // were asked for.
  prepareFilterQueue_->async([self, index] {
    Prepared prepared = prepare(index);
    kit::RunLoop::main().post([self, prepared] { self->switchToNewFilter(prepared); });
  });
}

ImageFilter::Prepared ImageFilter::prepare(int32_t index) {
  Prepared prepared;
  prepared.index = index;
  const ifpresets::Preset* preset = ifpresets::at(index);
  if (!preset) return prepared;
  prepared.filter = preset->make();
  prepared.mapCount = static_cast<int>(preset->maps.size());
  for (int k = 0; k < prepared.mapCount; ++k) {
    // Slot k here feeds input k + 1, as input 0 is the picture.
    prepared.maps[k] = std::make_shared<lq::Picture>(ifpresets::loadMap(index, preset->maps[k]));
  }
  return prepared;
}

void ImageFilter::switchToNewFilter(const Prepared& prepared) {
  const std::shared_ptr<lq::ImageOutput> upstream =
      stillImageSource_ ? std::static_pointer_cast<lq::ImageOutput>(stillImageSource_) : rotationFilter_;
  if (!prepared.filter) {
    // Nothing was prepared: no look to show the picture through.
    if (!stillImageSource_) return;
    if (auto delegate = chdelegate()) delegate->getFilterImage(nullptr);
    return;
  }
  // 1. Input 0.
  upstream->removeTarget(filter_);
  // Replaced only after the detach above, which needs the old filter_.
  internalFilter_ = prepared.filter;
  filter_ = prepared.filter;
  if (stillImageSource_) {
    upstream->addTarget(filter_, 0);
  } else {
    upstream->addTarget(filter_);
  }
  // 2. The maps; a still map lends its frame to every later render, a missing one is not waited
  // for. 3. The inputs without a map are not waited for.
  for (int k = 1; k <= prepared.mapCount; ++k) {
    sourcePictures_[k - 1] = prepared.maps[k - 1];
    sourcePictures_[k - 1]->processImage();
    sourcePictures_[k - 1]->addTarget(filter_, k);
    filter_->disableFrameCheck(k);
  }
  // A look with two maps, such as 11, fills inputs 1 and 2 and releases 3 to 5 here; otherwise the
  // filter would wait for frames that never come.
  for (int k = prepared.mapCount + 1; k <= kMapSlots; ++k) filter_->disableFrameCheck(k);

  if (!stillImageSource_) {
    // 5. Nothing feeds the passthrough filter: nothing is rendered.
    filter_->addTarget(gpuImageView_);
    return;
  }
  // 4. Render once and hand the picture over.
  gpuImageView_HD_->setHidden(false);
  filter_->addTarget(gpuImageView_HD_);
  // The capture is requested before the source is processed, so that it applies to the frame this
  // render produces.
  filter_->useNextFrameForImageCapture();
  stillImageSource_->processImage();
  kit::ImagePtr image = filter_->imageFromCurrentFramebuffer();
  if (auto delegate = chdelegate()) delegate->getFilterImage(image);
}

void ImageFilter::resetRawImage(const kit::ImagePtr& image) {
  // Dropping the source is what lets attachStillImage() make one from the new picture, since it
  // refuses while a source exists. With a null or empty image none is made, and the next switch
  // delivers nothing.
  if (stillImageSource_) {
    stillImageSource_->removeAllTargets();
    stillImageSource_.reset();
  }
  rawImage_ = image;
}
