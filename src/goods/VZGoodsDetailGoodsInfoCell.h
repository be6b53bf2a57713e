#pragma once

#include <memory>

#include "kit/lists/TableViewCell.h"

class VZSubscribeListItem;

// The goods page's description row: "款式描述", a rule and the description, which grows down into
// the height the page gives the row.
class VZGoodsDetailGoodsInfoCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void assigmentGoodsInfoCellWith(const std::shared_ptr<VZSubscribeListItem>& item);
  // The row's height for the goods: 78 and the description's height.
  static double heightFor(const std::shared_ptr<VZSubscribeListItem>& item);
  void layoutSubviews() override;

 private:
  void setUpGoodsInfoCell();
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::View> rule_;
  std::shared_ptr<kit::Label> descriLabel_;
};
