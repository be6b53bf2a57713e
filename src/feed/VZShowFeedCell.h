#pragma once

#include <memory>

#include "kit/Forward.h"
#include "lq/views/WaterfallGridView.h"

class VZCustomImageView;
class VZPostDetailItem;

// A compact post card for the waterfall grid: the picture, a like mark with the count, the time
// and a coloured strip along the bottom; no text and no author bar.
class VZShowFeedCell : public lq::WaterfallGridCell {
 public:
  virtual void setUp();
  void fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                          int64_t index) override;
  void prepareForReuse() override;
  void layoutSubviews() override;
  // The picture's height for the column, and 18 + 4 for the line under it.
  static double rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth);

  const std::shared_ptr<VZPostDetailItem>& postDetailItem() const { return postDetailItem_; }
  const std::shared_ptr<VZCustomImageView>& postImageView() const { return postImageView_; }
  const std::shared_ptr<kit::Label>& lblCollectCount() const { return lblCollectCount_; }
  const std::shared_ptr<kit::Label>& lblCreateTime() const { return lblCreateTime_; }
  const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }

 private:
  std::shared_ptr<VZPostDetailItem> postDetailItem_;
  std::shared_ptr<VZCustomImageView> postImageView_;
  std::shared_ptr<kit::Button> btnCollect_;
  std::shared_ptr<kit::Label> lblCollectCount_, lblCreateTime_;
  std::shared_ptr<kit::View> bottomView_;
};
