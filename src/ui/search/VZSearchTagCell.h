#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZFlagItem;
class VZfacetItem;
class searchCellDelegate;

// A row of one facet of the tag catalogue: its name (coloured, with an icon, for the four known
// facets) and a thin line, then one button per tag of its first sub-facet, three to a line. Tag
// button tags are 300 + the tag's position. Single choice (the default) keeps one button chosen;
// multiple choice toggles each button and its tag's `selected`. Every tap tells the delegate
// with the row index of the last fill.
class VZSearchTagCell : public kit::TableViewCell {
 public:
  static constexpr long kTagBase = 300;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  bool singleChoice() const { return singleChoice_; }
  void setSingleChoice(bool v) { singleChoice_ = v; }
  std::shared_ptr<searchCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<searchCellDelegate> d) { delegate_ = std::move(d); }
  int64_t selectRow() const { return selectRow_; }

  void fillTagsWithObject(const std::shared_ptr<VZFlagItem>& facet, int64_t index);
  // Replaces the tag buttons by one per tag.
  void creatHotButtons(const std::vector<std::shared_ptr<VZfacetItem>>& tags);
  void onButtonClick(kit::Button& button);

  const std::shared_ptr<kit::ImageView>& headimageView();
  const std::shared_ptr<kit::Label>& titleLabel();
  const std::shared_ptr<kit::View>& lineView();
  const std::vector<std::shared_ptr<kit::Button>>& tagButtons() const { return tagButtons_; }

 private:
  bool singleChoice_ = true;
  std::weak_ptr<searchCellDelegate> delegate_;
  std::shared_ptr<VZFlagItem> fItem_;
  int64_t selectRow_ = 0;
  kit::Button* preBtn_ = nullptr;
  std::shared_ptr<kit::ImageView> headimageView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::View> lineView_;
  std::vector<std::shared_ptr<kit::Button>> tagButtons_;
};
