#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

class VZBannerItem;

// A channel tile of the Find tab: the channel's picture over the whole tile.
class VZFindSecondSectionCell : public kit::CollectionViewCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void assignmentSecondCellWith(const std::shared_ptr<VZBannerItem>& channel,
                                const std::optional<std::string>& defaultIamgeName);
  const std::shared_ptr<kit::ImageView>& backImageView() const { return backImageView_; }

 private:
  std::shared_ptr<kit::ImageView> backImageView_;
};
