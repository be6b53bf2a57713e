#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

class VZFeedItem;

// The Find tab's "我的关注" entry: icon, title, and on the right the avatar of whoever posted
// the newest unseen follow entry with a red dot, and an arrow.
class VZFindFirstSectionCell : public kit::CollectionViewCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void assignmentFirstCellWithItem(const std::shared_ptr<VZFeedItem>& item);
  void layoutSubviews() override;

  const std::shared_ptr<kit::ImageView>& leftImageView() const { return leftImageView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::ImageView>& rightIcon() const { return rightIcon_; }
  const std::shared_ptr<kit::ImageView>& redPointImageView() const { return redPointImageView_; }

 private:
  std::shared_ptr<kit::ImageView> leftImageView_, rightIcon_, redPointImageView_, arrowIcon_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::View> gap_, topLine_, bottomLine_;
};
