#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "photo/filters/IFStillImageChain.h"

class IFImageFilter;
class TableViewImageFilterDelegate;

// Renders a small copy of a photo through each of the eighteen looks in turn and hands each
// preview over the moment it is captured. Each look is built (filter and maps) on a serial queue
// of its own and bound, rendered and captured on the main thread; the next look is asked for by
// the previous capture. Never put on screen: its two image views are render targets only.
class TableViewImageFilter : public IFStillImageChain {
 public:
  using TableViewBlock = std::function<void(const std::vector<kit::ImagePtr>&)>;
  ~TableViewImageFilter() override;

  // `frame`: the previews' size in points; the photo is resized to it with high quality. The
  // quality flag changes nothing (the views' contents scale is 2 either way).
  virtual void initWithImageSize(const kit::Rect& frame, bool highVideoQuality, const kit::ImagePtr& image,
                                 TableViewBlock tableViewBlock);

  // Starts a pass: the previews of looks 0 … 17, in order, then the array. A second call starts a
  // new pass from look 0 with an empty array; a pass still under way stops delivering.
  void makeTableViewImage();
  // The photo, unchanged, shown through look `index`.
  void SetFilter(int index, const kit::ImagePtr& srcImage);
  void switchFilter(int index);
  void forceSwitchToNewFilter(int index);
  void switchToNewFilter();

  void setTableViewBlock(TableViewBlock block) { tableViewBlock_ = std::move(block); }
  std::shared_ptr<TableViewImageFilterDelegate> chdelegate() const { return chdelegate_.lock(); }
  void setChdelegate(const std::shared_ptr<TableViewImageFilterDelegate>& delegate) { chdelegate_ = delegate; }
  void setRawImage(kit::ImagePtr image) { rawImage_ = std::move(image); }
  const std::vector<kit::ImagePtr>& tableImageArray() const { return tableImageArray_; }

 private:
  void buildLook(int index, uint64_t pass);
  void capturePreview();

  TableViewBlock tableViewBlock_;
  std::weak_ptr<TableViewImageFilterDelegate> chdelegate_;
  std::array<std::shared_ptr<lq::Picture>, kMapSlots> internalSourcePictures_;
  int internalMapCount_ = 0;
  std::vector<kit::ImagePtr> tableImageArray_;
  uint64_t pass_ = 0;  // passes started; work of an earlier pass is dropped
};
