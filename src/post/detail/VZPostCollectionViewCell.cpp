/*
 * Shows one picture in a collection cell: the image view is built once with the cell, filled for
 * each picture and emptied before the cell is reused.
 */
#include "post/detail/VZPostCollectionViewCell.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "kit/controls/ImageView.h"
#include "service/records/VZImageItem.h"

void VZPostCollectionViewCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  customImageView_ = kit::make<kit::ImageView>();
  customImageView_->initWithFrame(bounds());
  customImageView_->setBackgroundColor(kit::Color::clearColor());
  customImageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  // Keeps the picture the size of the cell when the layout later resizes it.
  customImageView_->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  addSubview(customImageView_);
}

void VZPostCollectionViewCell::fillPostCollectionViewCellData(const std::shared_ptr<VZImageItem>& image) {
  if (!image) return;
  imageWithUrlStr(customImageView_, image->getImageUrlWithImageHeight(0, 0), nullptr, nullptr, nullptr);
}

void VZPostCollectionViewCell::prepareForReuse() {
  kit::CollectionViewCell::prepareForReuse();
  // Without this a reused cell would show its former picture until the new one has loaded.
  customImageView_->setImage(nullptr);
}
