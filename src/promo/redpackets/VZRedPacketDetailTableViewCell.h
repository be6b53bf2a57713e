#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZShopProfileItem;

// A row of a red packet's detail page: a shop where the packet applies (name and address), or the
// one row of a platform packet ("全国店铺均可使用" and the packet's statement).
class VZRedPacketDetailTableViewCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // Fills the row from one shop.
  void assinmentWithRedIetm(const std::shared_ptr<VZShopProfileItem>& shop);

  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& placeLabel() const { return placeLabel_; }
  const std::shared_ptr<kit::Label>& inForLabel() const { return inForLabel_; }
  const std::shared_ptr<kit::Label>& tipsLabel() const { return tipsLabel_; }

 private:
  std::shared_ptr<kit::Label> nameLabel_, placeLabel_, inForLabel_, tipsLabel_;
};
