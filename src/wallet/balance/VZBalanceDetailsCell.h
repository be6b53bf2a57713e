#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZBalanceDetailsItem;

// One movement of the balance log: its title and amount on the first line, its time and kind on
// the second. Amounts are whole fen shown as yuan: money in ("+￥", green) for operate_type 1,
// money out ("-￥", red) for 2; the kind by log_source (2 提现, 3 退款, 4 充值, 5 消费). Any other
// type or source shows an empty text, so a reused row keeps nothing of an earlier movement.
class VZBalanceDetailsCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

  void configBalanceDetailsCellWith(const VZBalanceDetailsItem& item);

  const std::shared_ptr<kit::Label>& detailsTitleLabel() const { return detailsTitleLabel_; }
  const std::shared_ptr<kit::Label>& detailsTimeLabel() const { return detailsTimeLabel_; }
  const std::shared_ptr<kit::Label>& detailsMoneyLabel() const { return detailsMoneyLabel_; }
  const std::shared_ptr<kit::Label>& detailsOperationLabel() const { return detailsOperationLabel_; }

 private:
  void setUpDetailsCell();
  void makeConstraints();

  std::shared_ptr<kit::Label> detailsTitleLabel_;
  std::shared_ptr<kit::Label> detailsTimeLabel_;
  std::shared_ptr<kit::Label> detailsMoneyLabel_;
  std::shared_ptr<kit::Label> detailsOperationLabel_;
};
