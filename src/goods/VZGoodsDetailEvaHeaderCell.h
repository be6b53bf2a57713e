#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZEvalutionItem;

// The head of the goods' evaluations: "用户评价（n）" and, when there are any, the hint
// "查看全部" with an arrow. The hint takes no touches: a tap falls to the row.
class VZGoodsDetailEvaHeaderCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void assigmentEvaHeaderCell(const std::shared_ptr<VZEvalutionItem>& item);
  void layoutSubviews() override;

  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Button>& rightButton() const { return rightButton_; }

 private:
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Button> rightButton_;
};
