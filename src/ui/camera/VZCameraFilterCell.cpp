/*
 * Draws a cell from a picture path and a name, and switches its background between a plain and a
 * selected look. fillDataWithItem loads the content and passes the selection to setDidSelected,
 * which keeps it in didSelected_ so that layoutSubviews can place the background the same way.
 * Both methods hold the same background rectangles, which must be changed together.
 */
#include "ui/camera/VZCameraFilterCell.h"

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/stores/Bundle.h"
#include "kit/views/Layer.h"

namespace {

kit::ImagePtr resourceImage(const std::string& name) {
  auto path = kit::Bundle::main().pathForResource(name, "png");
  return path ? kit::Image::imageWithContentsOfFile(*path) : nullptr;
}

}  // namespace

void VZCameraFilterCell::initWithFrame(const kit::Rect& frame) {
  VZToolCell::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  bgImageView_ = kit::make<kit::ImageView>();
  bgImageView_->initWithFrame({});
  contentView()->addSubview(bgImageView_);
  imageView_ = kit::make<kit::ImageView>();
  imageView_->initWithFrame({});
  imageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  imageView_->setClipsToBounds(true);
  contentView()->addSubview(imageView_);
  tipsImgView_ = kit::make<kit::ImageView>();
  tipsImgView_->initWithFrame({0, 0, 33, 32});
  contentView()->addSubview(tipsImgView_);
  nameLbl_ = addNameLabel();
  // Comes last because it writes to the background and the name label, which have to exist by
  // then.
  setDidSelected(false);
}

void VZCameraFilterCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  const double w = bounds().size.width, h = bounds().size.height;
  // For a cell 72 points wide the height is 62 / 3.1 × 2 + 16 = 56, which ends above the name at
  // 62.
  imageView_->setFrame({5, 0, w - 10, ((w - 10) / 3.1) * 2 + 16});
  nameLbl_->setFrame({0, 62, w, h / 4});
  bgImageView_->setFrame(didSelected_ ? kit::Rect{-3, -3, w + 6, h + 3} : kit::Rect{0, 0, w, h});
}

void VZCameraFilterCell::prepareForReuse() {
  kit::CollectionViewCell::prepareForReuse();
  nameLbl_->setText(std::string());
  imageView_->setImage(nullptr);
  tipsImgView_->setImage(nullptr);
}

void VZCameraFilterCell::fillDataWithItem(const Item& item, bool selected) {
  // Cells are reused, so a missing path or name clears the old value instead of leaving it.
  imageView_->setImage(item.size() > 0 ? kit::Image::imageWithContentsOfFile(item[0]) : nullptr);
  nameLbl_->setText(item.size() > 1 ? item[1] : std::string());
  setDidSelected(selected);
}

void VZCameraFilterCell::setDidSelected(bool selected) {
  didSelected_ = selected;
  const double w = bounds().size.width, h = bounds().size.height;
  auto layer = bgImageView_->layer();
  if (selected) {
    layer->setBorderWidth(2);
    layer->setBorderColor(kit::Color::hex(0xB04FB9));
    nameLbl_->setTextColor(kit::Color::whiteColor());
    bgImageView_->setImage(resourceImage("tool_nailCells_select@2x"));
    auto bg = bgImageView_;
    // Moved up by 3 and made 3 taller, the background still ends at h, the cell's bottom edge.
    kit::View::animateWithDuration(kSelectDuration, [bg, w, h] { bg->setFrame({-3, -3, w + 6, h + 3}); });
  } else {
    layer->setBorderWidth(1.5);
    layer->setBorderColor(kit::Color::hex(0x352E36));
    nameLbl_->setTextColor(kit::Color::hex(0x8E8C8F));
    bgImageView_->setImage(resourceImage("tool_nailCells"));
    bgImageView_->setFrame({0, 0, w, h});
  }
}
