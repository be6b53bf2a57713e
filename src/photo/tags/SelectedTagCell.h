#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

// A chosen tag in the picker's bar: a chip picture with the name, the right 21 points left to the
// chip's end cap.
class SelectedTagCell : public kit::CollectionViewCell {
 public:
  static constexpr double kEndCap = 21;

  void initWithFrame(const kit::Rect& frame) override;
  // The chip and label follow the cell's size when the list sizes it after making it.
  void layoutSubviews() override;

  const std::string& tagName() const { return tagName_; }
  // Stores the name and lays the chip and label over the cell's current bounds.
  void setTagName(const std::string& name);
  const std::shared_ptr<kit::Label>& tagLbl() const { return tagLbl_; }
  const std::shared_ptr<kit::ImageView>& bgImageView() const { return bgImageView_; }

 private:
  std::shared_ptr<kit::Label> tagLbl_;
  std::string tagName_;
  std::shared_ptr<kit::ImageView> bgImageView_;
};
