#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/lists/CollectionViewCell.h"

class VZImageItem;

// The item of a comment picture grid: a comment picture by its 300 × 300 thumbnail, or a picture
// just picked, filling the cell.
class VZCommentSelecedImageCell : public kit::CollectionViewCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void fillCollectionCellWith(const std::shared_ptr<VZImageItem>& image);
  void fillSelecedImageCellWith(const kit::ImagePtr& image);
  void prepareForReuse() override;
  void layoutSubviews() override;
  const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }

  // The screen that shows a view: up the superview chain from its superview, the first view whose
  // next responder is a screen; null when none is.
  static std::shared_ptr<kit::ViewController> viewControllerOfSuperView(const kit::View& view);
  // Opens a comment's pictures in the photo browser, zooming out of the grid's thumbnails: each
  // picture at its 600 × 600 address, picture i's source the image view of the grid's item i
  // (none when that item is off screen).
  static void showPhotoBrowser(const std::vector<std::shared_ptr<VZImageItem>>& pictures, kit::CollectionView& grid,
                               size_t index, const kit::View& from);

 private:
  std::shared_ptr<kit::ImageView> imageView_;
};
