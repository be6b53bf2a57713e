#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"
#include "lq/images/ImagePipeline.h"

class IFImageFilter;

// What the two still-picture filters (ImageFilter, TableViewImageFilter) build alike: a chain
// from the picture through a passthrough filter into the look's filter with its five map slots,
// drawn into a preview view and a hidden high-definition one inside it, and a serial queue on
// which looks are prepared.
class IFStillImageChain : public lq::PipelineView {
 public:
  static constexpr int kMapSlots = 5;

  void resetGPUViewRect(const kit::Rect& rect);
  void saveImage() {}

  int32_t currentFilterType() const { return currentFilterType_; }
  const kit::ImagePtr& rawImage() const { return rawImage_; }
  const std::shared_ptr<lq::PipelineView>& gpuImageView() const { return gpuImageView_; }
  const std::shared_ptr<lq::PipelineView>& gpuImageView_HD() const { return gpuImageView_HD_; }
  const std::shared_ptr<IFImageFilter>& filter() const { return filter_; }
  // Map slot k (1–5) of the look in use.
  const std::shared_ptr<lq::Picture>& sourcePicture(int k) const { return sourcePictures_.at(k - 1); }
  const std::shared_ptr<lq::Picture>& stillImageSource() const { return stillImageSource_; }

 protected:
  // Look 0 in the chain, no map slot waited for, and the preview views of `viewFrame` (contents
  // scale 2); the queue is named "<bundle identifier><queueSuffix>".
  void setUpChain(const kit::Rect& viewFrame, const std::string& queueSuffix);
  // Makes the still source of the picture and feeds the look's filter from it, when there is a
  // picture and no source yet; whether it made one.
  bool attachStillImage();

  int32_t currentFilterType_ = 0;
  kit::ImagePtr rawImage_;
  std::shared_ptr<lq::PipelineView> gpuImageView_;
  std::shared_ptr<lq::PipelineView> gpuImageView_HD_;
  std::shared_ptr<lq::PassthroughFilter> rotationFilter_;
  std::shared_ptr<IFImageFilter> filter_;
  std::shared_ptr<IFImageFilter> internalFilter_;
  std::array<std::shared_ptr<lq::Picture>, kMapSlots> sourcePictures_;
  std::shared_ptr<lq::Picture> stillImageSource_;
  std::shared_ptr<kit::Queue> prepareFilterQueue_;
};
