#pragma once

#include <memory>

#include "lq/views/WaterfallGridView.h"

class VZStoreGroupFeedView;

// The group-deal card of the waterfall feed (layout 3), 101 points high. Every fill with a deal
// builds a fresh card, so nothing of an earlier deal stays on a reused cell.
class VZStoreGroupCell : public lq::WaterfallGridCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  virtual void setUp() {}
  void createFeedViewGroupCellView();
  void fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                          int64_t index) override;
  void layoutSubviews() override;
  void prepareForReuse() override;
  static double rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth);

  bool isShowName() const { return isShowName_; }
  void setIsShowName(bool v) { isShowName_ = v; }
  const std::shared_ptr<VZStoreGroupFeedView>& groupView() const { return groupView_; }

 private:
  bool isShowName_ = false;
  std::shared_ptr<VZStoreGroupFeedView> groupView_;
};
