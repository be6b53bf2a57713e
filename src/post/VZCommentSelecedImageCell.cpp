/*
 * Shows a picture's small image in a single image view that follows the cell's bounds and is
 * cropped to them.
 */
#include "post/VZCommentSelecedImageCell.h"

#include "foundation/UIImageView+WebImage.h"
#include "kit/controls/ImageView.h"
#include "service/VZImageItem.h"

void VZCommentSelecedImageCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  imageView_ = kit::make<kit::ImageView>();
  imageView_->initWithFrame(bounds());
  imageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  contentView()->addSubview(imageView_);
}

void VZCommentSelecedImageCell::fillCollectionCellWith(const std::shared_ptr<VZImageItem>& image) {
  // A null item leaves the current picture in place.
  if (!image) return;
  imageWithUrlStr(imageView_, image->getLittleImageURL(), nullptr);
}

void VZCommentSelecedImageCell::prepareForReuse() {
  kit::CollectionViewCell::prepareForReuse();
  // Drops the old picture, so it does not show while the next one loads.
  imageView_->setImage(nullptr);
}

void VZCommentSelecedImageCell::layoutSubviews() {
  kit::CollectionViewCell::layoutSubviews();
  // Follows size changes made after creation.
  imageView_->setFrame(bounds());
}
