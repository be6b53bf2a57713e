#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZShareRedListItem;

// One friend of the award records, 74 points high: her round portrait, nick and mobile, whether
// she used the packet, and "获取N元" with the amount in pink.
class VZAwardsListCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void setUpAwardsListCell();
  void makeConstraints();
  void layoutSubviews() override;
  void assigmentAwardsListCell(const VZShareRedListItem& item);

  const std::shared_ptr<kit::ImageView>& headerImageView() const { return headerImageView_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& phoneLabel() const { return phoneLabel_; }
  const std::shared_ptr<kit::Label>& statusLabel() const { return statusLabel_; }
  const std::shared_ptr<kit::Label>& moneyLabel() const { return moneyLabel_; }

 private:
  std::shared_ptr<kit::ImageView> headerImageView_;
  std::shared_ptr<kit::Label> nameLabel_, phoneLabel_, statusLabel_, moneyLabel_;
};
