/*
 * Declares a cell around one image view, which is created in initWithFrame; that call must
 * therefore come before filling, reuse or layout, as they all work on the view.
 */
#pragma once

#include <memory>

#include "kit/lists/CollectionViewCell.h"

namespace kit {
class ImageView;
}
class VZImageItem;

// A collection cell showing one picture's 300 × 300 thumbnail, filling the cell.
class VZCommentSelecedImageCell : public kit::CollectionViewCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void fillCollectionCellWith(const std::shared_ptr<VZImageItem>& image);
  void prepareForReuse() override;
  void layoutSubviews() override;
  const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }

 private:
  std::shared_ptr<kit::ImageView> imageView_;
};
