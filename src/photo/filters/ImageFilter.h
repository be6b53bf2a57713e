#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"
#include "lq/images/ImagePipeline.h"

namespace kit {
class Queue;
}
class IFImageFilter;
class ImageFilterDelegate;

// Applies one of the eighteen looks to a still picture and hands the result to its delegate.
// A look (its filter and maps) is prepared on a serial queue of the instance; wiring it into the
// chain, rendering and the delegate call run on the main thread. Each preparation hands its own
// look to its own wiring, so quick switches are delivered one after another, the last one last.
// The instance is a preview view of the pipeline; its two preview views are never shown.
class ImageFilter : public lq::PipelineView {
 public:
  static constexpr int kMapSlots = 5;

  ~ImageFilter() override;

  // The quality flag changes nothing (the views' contents scale is 2 either way).
  virtual void initWithImageSize(const kit::Rect& frame, bool highVideoQuality, const kit::ImagePtr& image);
  virtual void initWithImageSize(const kit::Rect& frame, bool highVideoQuality);

  // Applies look `index` (0–17) to the picture; the result reaches the delegate later. An index
  // outside 0–17 prepares nothing and delivers no picture (nullptr).
  void switchFilter(int32_t index);
  void SetFilter(int32_t index, const kit::ImagePtr& srcImage);
  // A new picture: the next switch renders it.
  void resetRawImage(const kit::ImagePtr& image);
  void forceSwitchToNewFilter(int32_t index);
  void resetGPUViewRect(const kit::Rect& rect);
  void saveImage() {}

  int32_t currentFilterType() const { return currentFilterType_; }
  std::shared_ptr<ImageFilterDelegate> chdelegate() const { return chdelegate_.lock(); }
  void setChdelegate(const std::shared_ptr<ImageFilterDelegate>& delegate) { chdelegate_ = delegate; }
  const kit::ImagePtr& rawImage() const { return rawImage_; }
  const std::shared_ptr<lq::PipelineView>& gpuImageView() const { return gpuImageView_; }
  const std::shared_ptr<lq::PipelineView>& gpuImageView_HD() const { return gpuImageView_HD_; }
  const std::shared_ptr<lq::PassthroughFilter>& rotationFilter() const { return rotationFilter_; }
  const std::shared_ptr<IFImageFilter>& filter() const { return filter_; }
  const std::shared_ptr<IFImageFilter>& internalFilter() const { return internalFilter_; }
  // Map slot k (1–5) of the look in the chain.
  const std::shared_ptr<lq::Picture>& sourcePicture(int k) const { return sourcePictures_.at(k - 1); }
  const std::shared_ptr<lq::Picture>& stillImageSource() const { return stillImageSource_; }

 private:
  // What one preparation made, handed whole to its wiring.
  struct Prepared {
    int32_t index = 0;
    std::shared_ptr<IFImageFilter> filter;  // nullptr: nothing prepared
    std::array<std::shared_ptr<lq::Picture>, kMapSlots> maps;
    int mapCount = 0;
  };
  static Prepared prepare(int32_t index);
  void switchToNewFilter(const Prepared& prepared);

  int32_t currentFilterType_ = 0;
  std::shared_ptr<lq::PipelineView> gpuImageView_;
  std::weak_ptr<ImageFilterDelegate> chdelegate_;
  kit::ImagePtr rawImage_;
  std::shared_ptr<lq::PassthroughFilter> rotationFilter_;
  std::shared_ptr<IFImageFilter> filter_;
  std::shared_ptr<IFImageFilter> internalFilter_;
  std::shared_ptr<lq::PipelineView> gpuImageView_HD_;
  std::array<std::shared_ptr<lq::Picture>, kMapSlots> sourcePictures_;
  std::shared_ptr<lq::Picture> stillImageSource_;
  std::shared_ptr<kit::Queue> prepareFilterQueue_;
};
