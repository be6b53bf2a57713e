#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "photo/filters/IFStillImageChain.h"

class IFImageFilter;
class ImageFilterDelegate;

// Applies one of the eighteen looks to a still picture and hands the result to its delegate.
// A look (its filter and maps) is prepared on a serial queue of the instance; wiring it into the
// chain, rendering and the delegate call run on the main thread. Each preparation hands its own
// look to its own wiring, so quick switches are delivered one after another, the last one last.
// The instance is a preview view of the pipeline; its two preview views are never shown.
class ImageFilter : public IFStillImageChain {
 public:
  ~ImageFilter() override;

  // The quality flag changes nothing (the views' contents scale is 2 either way).
  virtual void initWithImageSize(const kit::Rect& frame, bool highVideoQuality, const kit::ImagePtr& image);
  virtual void initWithImageSize(const kit::Rect& frame, bool highVideoQuality);

  // Applies look `index` (0–17) to the picture; the result reaches the delegate later. An index
  // outside 0–17 prepares nothing and delivers no picture (nullptr).
  void switchFilter(int32_t index);
  // The same at once: the look is prepared on the calling thread (the main one) and the picture
  // reaches the delegate before this returns.
  void switchFilterNow(int32_t index);
  void SetFilter(int32_t index, const kit::ImagePtr& srcImage);
  // A new picture: the next switch renders it.
  void resetRawImage(const kit::ImagePtr& image);
  void forceSwitchToNewFilter(int32_t index);

  std::shared_ptr<ImageFilterDelegate> chdelegate() const { return chdelegate_.lock(); }
  void setChdelegate(const std::shared_ptr<ImageFilterDelegate>& delegate) { chdelegate_ = delegate; }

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

  std::weak_ptr<ImageFilterDelegate> chdelegate_;
};
