#pragma once

#include <memory>

#include "kit/Forward.h"
#include "ui/camera/VZToolCell.h"

// A design cell of the tool bar: thumbnail over a framed background, the name below; the selected
// cell has a 0xB04FB9 frame that grows 3 points past the cell on the left, right and top.
class VZCameraFilterCell : public VZToolCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void layoutSubviews() override;
  void prepareForReuse() override;
  void fillDataWithItem(const Item& item, bool selected) override;
  void setDidSelected(bool selected) override;

  const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<kit::Label>& nameLbl() const { return nameLbl_; }
  const std::shared_ptr<kit::ImageView>& bgImageView() const { return bgImageView_; }

 private:
  std::shared_ptr<kit::ImageView> tipsImgView_, imageView_, bgImageView_;
  std::shared_ptr<kit::Label> nameLbl_;
};
