#pragma once

#include <memory>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "lq/views/WaterfallGridView.h"

class VZSingleCollectItem;

// An album-choice card for waterfall lists: up to three cover pictures over a coloured title band;
// a missing object stands for the entry that creates a new album ("  新建收藏" with a plus mark).
// Rows are 140 high whatever the column width.
class VZMoveAlbumFeedCell : public lq::WaterfallGridCell {
 public:
  virtual void setUp();
  void fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                          int64_t index) override;
  static double rowHeightForObject(const std::shared_ptr<kit::Object>&, double) { return 140; }
  void prepareForReuse() override;
  void layoutSubviews() override;
  // Does nothing: the list's owner acts on the chosen entry.
  void addCollect() {}

  const std::shared_ptr<VZSingleCollectItem>& collectItem() const { return collectItem_; }
  const std::shared_ptr<kit::ImageView>& imageView1() const { return imageView1_; }
  const std::shared_ptr<kit::ImageView>& imageView2() const { return imageView2_; }
  const std::shared_ptr<kit::ImageView>& imageView3() const { return imageView3_; }
  const std::shared_ptr<kit::Label>& lblTitle() const { return lblTitle_; }
  const std::shared_ptr<kit::ImageView>& addAlbumImage() const { return addAlbumImage_; }

 private:
  std::shared_ptr<VZSingleCollectItem> collectItem_;
  std::shared_ptr<kit::View> imgBGView_;
  std::shared_ptr<kit::ImageView> imageView1_, imageView2_, imageView3_, addAlbumImage_;
  std::shared_ptr<kit::Label> lblTitle_;
  bool isNewEntry_ = false;
};
