#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/graphics/Color.h"
#include "kit/lists/TableViewCell.h"

class VZFlagItem;
class VZfacetItem;
class filterCellDelegate;

// The tag grid of one filter category: the tags of its first sub-facet as buttons, two to a row.
// It keeps the choice rules: at most `maxCount` chosen tags in a normal category, one in the
// activities category ("活动"). Tag button k has the tag 300 + k.
class VZfilterTagCell : public kit::TableViewCell {
 public:
  static constexpr long kTagBase = 300;
  static constexpr double kButtonWidth = 90, kButtonHeight = 30, kRowStep = 36;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  const std::shared_ptr<VZFlagItem>& item() const { return item_; }
  std::shared_ptr<filterCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<filterCellDelegate> d) { delegate_ = std::move(d); }
  void setSelectColor(kit::Color c) { selectColor_ = c; }
  int64_t maxCount() const { return maxCount_; }
  const std::vector<std::shared_ptr<kit::Button>>& tagButtons() const { return tagButtons_; }

  // Shows a category: the tags of its first sub-facet, the chosen ones counted.
  void fillObject(const std::shared_ptr<VZFlagItem>& category);
  void creatHotButtons(const std::vector<std::shared_ptr<VZfacetItem>>& tags);
  void onButtonClick(kit::Button& button);
  void layoutSubviews() override;

 private:
  std::shared_ptr<VZFlagItem> item_;
  std::weak_ptr<filterCellDelegate> delegate_;
  kit::Color selectColor_;
  int64_t selectCount_ = 0;
  int64_t maxCount_ = 2;
  std::vector<std::shared_ptr<kit::Button>> tagButtons_;
};
