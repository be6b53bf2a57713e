#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/IndexPath.h"
#include "kit/lists/TableViewCell.h"

class VZSubscribeDetailItem;
class VZSubscribeOrderPayInfo;

// A caption-and-value row of the pay page: the order name, the order amount and the amount due,
// from the booking order's pay information, or without it from the booking detail.
class VZOrderPayMoneyCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  // Fills the row the index path names: section 0 row 0 the name, row 1 the order amount;
  // section 1 the amount due (never below ￥0.00) with the separator.
  void assigmentOrderPayCellWithItem(const std::shared_ptr<VZSubscribeOrderPayInfo>& item,
                                     const std::shared_ptr<VZSubscribeDetailItem>& orderDetailItem,
                                     const kit::IndexPath& indexPath);
  void prepareForReuse() override;
  void layoutSubviews() override;

  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }

 private:
  void setUpOrderPayCell();
  void makeConstraints();

  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Label> contentLabel_;
  std::shared_ptr<kit::View> bottomLineView_;
};
