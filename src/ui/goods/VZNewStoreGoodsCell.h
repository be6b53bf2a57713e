#pragma once

#include <cstdint>

#include "ui/goods/VZGoodsCardCell.h"

class UpdateTimeView;

// The shop-goods card of the waterfall feed (layout 6): a white panel with the booking marks
// behind the title; the list's first card is taller and carries the update-time badge above it.
class VZNewStoreGoodsCell : public VZGoodsCardCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void setup() override;
  void fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                          int64_t index) override;
  void layoutSubviews() override;
  static double rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth, int64_t index);

  int64_t pageIndex() const { return pageIndex_; }
  // The badge, made at first use and added to the card itself (not to its panel).
  const std::shared_ptr<UpdateTimeView>& timeView();
  // The white panel that holds every view but the badge.
  const std::shared_ptr<kit::View>& panel() { return contentView(); }
  const std::shared_ptr<kit::Label>& lblDistance() const { return distanceLabel(); }

 protected:
  std::string pictureURL(const VZMantleImageItem& picture) const override;
  double widthWithoutPosition() const override { return 40; }

 private:
  int64_t pageIndex_ = 0;
  std::shared_ptr<UpdateTimeView> timeView_;
};
