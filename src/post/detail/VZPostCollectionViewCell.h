#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

class VZImageItem;

// One picture of a post, filling the cell.
class VZPostCollectionViewCell : public kit::CollectionViewCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Loads the picture's screen-fitted address; nothing does nothing.
  void fillPostCollectionViewCellData(const std::shared_ptr<VZImageItem>& image);
  void prepareForReuse() override;
  const std::shared_ptr<kit::ImageView>& customImageView() const { return customImageView_; }

 private:
  std::shared_ptr<kit::ImageView> customImageView_;
};
