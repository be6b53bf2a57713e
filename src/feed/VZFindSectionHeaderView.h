#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

// The header of the Find tab's second and third sections: a grey gap, a small icon and a title.
class VZFindSectionHeaderView : public kit::CollectionReusableView {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void assignmentHeaderWithImageName(const std::string& imageName, const std::string& headerTitle);
  void layoutSubviews() override;

  const std::shared_ptr<kit::ImageView>& leftIcon() const { return leftIcon_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

 private:
  std::shared_ptr<kit::ImageView> leftIcon_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::View> gap_;
};
