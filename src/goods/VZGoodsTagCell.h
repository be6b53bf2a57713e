#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZSubscribeListItem;

// The goods page's tags row: "标签：" and the goods' tags as chips of a random one of three
// colours in a horizontal scroll. The chips are laid out on the first fill only.
class VZGoodsTagCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void assigmentGoodsTagCellWith(const std::shared_ptr<VZSubscribeListItem>& item);
  void layoutSubviews() override;

  bool isLoadTag() const { return isLoadTag_; }
  const std::shared_ptr<kit::ScrollView>& tagScrollView() const { return tagScrollView_; }

 private:
  bool isLoadTag_ = false;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::ScrollView> tagScrollView_;
};
