#pragma once

#include <array>
#include <memory>
#include <string>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "lq/views/WaterfallGridView.h"

class VZSingleCollectItem;

// The album card of the waterfall feed (layout 1): two short lines above a framed 148-point
// square holding up to four cover pictures and the album's name on a dark band. The followed-album
// card derives from it and changes the frame's colour, the corners and the gap between pictures.
class VZAlbumFeedCell : public lq::WaterfallGridCell {
 public:
  static constexpr double kSquare = 148;

  virtual void setUp();
  void fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                          int64_t index) override;
  static double rowHeightForObject(const std::shared_ptr<kit::Object>&, double) { return 156; }
  void prepareForReuse() override;
  void layoutSubviews() override;

  // Loads one cover: from the image cache when it holds the 300 × 300 picture, else downloaded.
  static void setupImageView(const std::shared_ptr<kit::ImageView>& view, const std::string& imageId);
  // The 300 × 300 address of a cover picture (also its key in the image cache).
  static std::string coverAddress(const std::string& imageId);

  const std::shared_ptr<VZSingleCollectItem>& item() const { return item_; }
  void setItem(std::shared_ptr<VZSingleCollectItem> item) { item_ = std::move(item); }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }
  const std::shared_ptr<kit::Label>& lblName() const { return lblName_; }
  const std::shared_ptr<kit::ImageView>& imageView(size_t i) const { return imageViews_.at(i); }

 protected:
  // The look that differs between the two album cards.
  struct Style {
    uint32_t lineColor = 0x999999;
    double cornerRadius = 6;
    double gap = 4;  // between neighbouring cover pictures
    uint32_t background = 0xFFFFFF;
  };
  void setStyle(const Style& style) { style_ = style; }

 private:
  void layoutCovers();

  Style style_;
  std::shared_ptr<VZSingleCollectItem> item_;
  std::shared_ptr<kit::View> lineView1_, lineView2_, backView_, bottomView_;
  std::shared_ptr<kit::Label> lblName_;
  std::array<std::shared_ptr<kit::ImageView>, 4> imageViews_;
};
