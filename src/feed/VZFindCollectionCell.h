#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

class VZTopicEntranceItem;

// A topic tile of the Find tab: a framed tile with the topic's picture, "#name#" and a hot mark.
class VZFindCollectionCell : public kit::CollectionViewCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void assignmentFindCellWith(const std::shared_ptr<VZTopicEntranceItem>& topic,
                              const std::optional<std::string>& defaultIamgeName);
  void layoutSubviews() override;

  const std::shared_ptr<kit::ImageView>& backImageView() const { return backImageView_; }
  const std::shared_ptr<kit::ImageView>& topicImageView() const { return topicImageView_; }
  const std::shared_ptr<kit::ImageView>& hotImageView() const { return hotImageView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

 private:
  std::shared_ptr<kit::ImageView> backImageView_, topicImageView_, hotImageView_;
  std::shared_ptr<kit::Label> titleLabel_;
};
