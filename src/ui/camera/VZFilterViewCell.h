#pragma once

#include <memory>

#include "kit/Forward.h"
#include "ui/camera/VZToolCell.h"

// A filter cell of the tool bar: the preview picture under a frame, the filter's name at the
// bottom; the selected cell's frame turns 0xB04FB9 and grows 2 points past the cell.
class VZFilterViewCell : public VZToolCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void layoutSubviews() override;
  void prepareForReuse() override;
  void fillDataWithItem(const Item& item, bool selected) override;
  void setDidSelected(bool selected) override;

  const std::shared_ptr<kit::ImageView>& previewImgView() const { return previewImgView_; }
  const std::shared_ptr<kit::Label>& filterNameLbl() const { return filterNameLbl_; }
  const std::shared_ptr<kit::ImageView>& bgView() const { return bgView_; }

 private:
  std::shared_ptr<kit::ImageView> previewImgView_, bgView_;
  std::shared_ptr<kit::Label> filterNameLbl_;
};
