/*
 * Draws one filter in the tool row as a stack of a preview picture, a frame picture over it and a
 * name label on top. VZToolView fills the cell through fillDataWithItem and hands over the preview
 * picture separately. setDidSelected records the state that layoutSubviews later reads to place
 * the frame.
 */
#include "ui/camera/VZFilterViewCell.h"

#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/views/Layer.h"

void VZFilterViewCell::initWithFrame(const kit::Rect& frame) {
  VZToolCell::initWithFrame(frame);
  previewImgView_ = kit::make<kit::ImageView>();
  previewImgView_->initWithFrame({});
  previewImgView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  previewImgView_->setBackgroundColor(kit::Color::clearColor());
  contentView()->addSubview(previewImgView_);
  bgView_ = vzview::picture({}, kit::Image::imageNamed("tool_filterCells"));
  bgView_->layer()->setBorderWidth(2);
  contentView()->addSubview(bgView_);
  filterNameLbl_ = addNameLabel();
  // Comes last because it writes to the label and the frame picture made above.
  setDidSelected(false);
}

void VZFilterViewCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  const double w = bounds().size.width, h = bounds().size.height;
  previewImgView_->setFrame({0, 0, w, h});
  filterNameLbl_->setFrame({0, 0.75 * h - 5, w, 0.25 * h});
  // Has to match the frames in setDidSelected, or a layout pass would undo the selected look. A
  // selected 67 by 88 cell gets {-2, -2, 71, 89}: 2 points out at the left, top and right, ending
  // at y 87.
  bgView_->setFrame(didSelected_ ? kit::Rect{-2, -2, w + 4, h + 1} : kit::Rect{0, 0, w, h});
}

void VZFilterViewCell::prepareForReuse() {
  kit::CollectionViewCell::prepareForReuse();
  filterNameLbl_->setText(std::string());
  previewImgView_->setImage(nullptr);
}

void VZFilterViewCell::fillDataWithItem(const Item& item, bool selected) {
  filterNameLbl_->setText(item.empty() ? std::string() : item.back());
  setDidSelected(selected);
}

void VZFilterViewCell::setDidSelected(bool selected) {
  didSelected_ = selected;
  const double w = bounds().size.width, h = bounds().size.height;
  if (selected) {
    filterNameLbl_->setTextColor(kit::Color::whiteColor());
    auto bg = bgView_;
    kit::View::animateWithDuration(kSelectDuration, [bg, w, h] {
      bg->layer()->setBorderColor(kit::Color::hex(0xB04FB9));
      bg->setFrame({-2, -2, w + 4, h + 1});
    });
  } else {
    filterNameLbl_->setTextColor(kit::Color::hex(0xCCCACA));
    bgView_->layer()->setBorderColor(kit::Color::clearColor());
    bgView_->setFrame({0, 0, w, h});
  }
}
