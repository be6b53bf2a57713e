#include "photo/filters/TableViewImageFilter.h"

#include <cstdio>

#include "kit/core/Log.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/stores/Bundle.h"
#include "kit/views/Layer.h"
#include "photo/filters/IFImageFilter.h"
#include "photo/filters/IFPresets.h"
#include "photo/filters/TableViewImageFilterDelegate.h"
#include "photo/filters/UIImage+IF.h"

namespace {

// The look whose maps are bound before they are rendered.
constexpr int kBindFirstLook = 7;

}  // namespace

TableViewImageFilter::~TableViewImageFilter() = default;

void TableViewImageFilter::initWithImageSize(const kit::Rect& frame, bool highVideoQuality, const kit::ImagePtr& image,
                                             TableViewBlock tableViewBlock) {
  (void)highVideoQuality;  // the contents scale is 2 either way
  lq::PipelineView::initWithFrame(frame);
  setUpChain(frame, ".prepareTableViewFilterQueue");
  rawImage_ = image ? resizedImage(*image, frame.size, static_cast<int>(kit::InterpolationQuality::High)) : nullptr;
  tableImageArray_.clear();
  tableViewBlock_ = std::move(tableViewBlock);
}

void TableViewImageFilter::makeTableViewImage() {
  // Every pass starts from look 0 with an empty array.
  ++pass_;
  tableImageArray_.clear();
  if (stillImageSource_ && currentFilterType_ == 0) {
    stillImageSource_->removeAllTargets();
    forceSwitchToNewFilter(0);
    return;
  }
  switchFilter(0);
}

void TableViewImageFilter::SetFilter(int index, const kit::ImagePtr& srcImage) {
  rawImage_ = srcImage;
  switchFilter(index);
}

void TableViewImageFilter::switchFilter(int index) {
  if (attachStillImage()) {
    forceSwitchToNewFilter(index);
    return;
  }
  if (stillImageSource_) stillImageSource_->removeAllTargets();
  if (index == currentFilterType_) return;
  forceSwitchToNewFilter(index);
}

void TableViewImageFilter::forceSwitchToNewFilter(int index) {
  currentFilterType_ = index;
  const uint64_t pass = pass_;
  prepareFilterQueue_->async([self = weakSelf<TableViewImageFilter>(), index, pass] {
    if (auto alive = self.lock()) alive->buildLook(index, pass);
  });
}

void TableViewImageFilter::buildLook(int index, uint64_t pass) {
  // On the queue: the look's filter and one picture source per map, decoded anew.
  if (const ifpresets::Preset* preset = ifpresets::at(index)) {
    internalFilter_ = preset->make();
    internalMapCount_ = static_cast<int>(preset->maps.size());
    for (int k = 0; k < internalMapCount_; ++k) {
      internalSourcePictures_[k] = std::make_shared<lq::Picture>(ifpresets::loadMap(index, preset->maps[k]));
    }
  }
  kit::RunLoop::main().post([self = weakSelf<TableViewImageFilter>(), pass] {
    auto alive = self.lock();
    if (alive && alive->pass_ == pass) alive->switchToNewFilter();
  });
}

void TableViewImageFilter::switchToNewFilter() {
  // 1. The look filter built on the queue takes the place of the one in use.
  const std::shared_ptr<lq::ImageOutput> upstream =
      stillImageSource_ ? std::static_pointer_cast<lq::ImageOutput>(stillImageSource_) : rotationFilter_;
  upstream->removeTarget(filter_);
  filter_ = internalFilter_;
  if (stillImageSource_) {
    upstream->addTarget(filter_, 0);
  } else {
    upstream->addTarget(filter_);
  }

  // 2. Its maps on inputs 1 … count; the inputs it leaves without a map are not waited for.
  if (ifpresets::at(currentFilterType_)) {
    const int count = internalMapCount_;
    for (int k = 1; k <= count; ++k) {
      sourcePictures_[k - 1] = internalSourcePictures_[k - 1];
      const auto& map = sourcePictures_[k - 1];
      if (currentFilterType_ == kBindFirstLook) {
        map->addTarget(filter_, k);
        map->processImage();
      } else {
        map->processImage();
        map->addTarget(filter_, k);
      }
      // A still map lends its frame to every later render; a missing one is not waited for.
      filter_->disableFrameCheck(k);
    }
    for (int k = count + 1; k <= kMapSlots; ++k) filter_->disableFrameCheck(k);
  }

  if (!stillImageSource_) {
    // 4. Live display only.
    filter_->addTarget(gpuImageView_);
    return;
  }
  // 3. Capture the look's preview.
  gpuImageView_HD_->setHidden(false);
  filter_->addTarget(gpuImageView_HD_);
  capturePreview();
}

void TableViewImageFilter::capturePreview() {
  filter_->useNextFrameForImageCapture();
  stillImageSource_->processImage();
  kit::ImagePtr preview = filter_->imageFromCurrentFramebuffer();
  if (!preview) {
    kit::logWarning("ERROR");
    return;  // nothing to hand over; the pass stops here
  }
  tableImageArray_.push_back(preview);
  const auto images = tableImageArray_;
  const uint64_t pass = pass_;
  if (auto delegate = chdelegate()) delegate->getTabelViewImage(preview);
  if (pass != pass_) return;  // the delegate started a new pass
  char line[64];
  std::snprintf(line, sizeof line, " tableImageArray Count = %lu", static_cast<unsigned long>(images.size()));
  kit::logInfo(line);
  if (images.size() == static_cast<size_t>(ifpresets::kCount)) {
    if (tableViewBlock_) tableViewBlock_(images);
    if (auto delegate = chdelegate()) delegate->getTabelViewImageArray(images);
    return;
  }
  switchFilter(static_cast<int>(images.size()));
}
