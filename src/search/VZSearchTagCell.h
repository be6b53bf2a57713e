#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/lists/TableViewCell.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit
class VZFlagItem;
class searchCellDelegate;

// A row of one tag facet: its name (with an icon for the four known facets) and one button per
// tag of its first sub-facet, three to a line. Tag button tags are 300 + the tag's position.
class VZSearchTagCell : public kit::TableViewCell {
 public:
  static constexpr long kTagBase = 300;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  bool singleChoice() const { return singleChoice_; }
  void setSingleChoice(bool v) { singleChoice_ = v; }
  std::shared_ptr<searchCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<searchCellDelegate> d) { delegate_ = std::move(d); }

  void fillTagsWithObject(const std::shared_ptr<VZFlagItem>& facet, int64_t index);

  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::ImageView>& iconView() const { return iconView_; }
  const std::vector<std::shared_ptr<kit::Button>>& tagButtons() const { return tagButtons_; }

 private:
  void tagTapped(kit::Button& button);

  bool singleChoice_ = false;
  std::weak_ptr<searchCellDelegate> delegate_;
  std::shared_ptr<VZFlagItem> facet_;
  int64_t row_ = 0;
  std::shared_ptr<kit::Label> nameLabel_;
  std::shared_ptr<kit::ImageView> iconView_;
  std::vector<std::shared_ptr<kit::Button>> tagButtons_;
};
