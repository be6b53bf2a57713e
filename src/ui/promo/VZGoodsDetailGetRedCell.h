#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZRedPacketItem;

// A row of the shop red-packet sheet: the amount in whole yuan, the minimum order ("无限制" without
// one) and a button-like mark, "领取" while copies are left and the user has none, "已领取" once she
// has one, "已抢光" when none are left. The mark takes no taps: the row does.
class VZGoodsDetailGetRedCell : public kit::TableViewCell {
 public:
  static constexpr double kButtonWidth = 58;
  static constexpr double kButtonHeight = 26;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void setUpGetRedCell();
  void assigmetnGetRedcellWith(const VZRedPacketItem& red);
  void layoutSubviews() override;

  const std::shared_ptr<kit::Label>& redPriceLabel() const { return redPriceLabel_; }
  const std::shared_ptr<kit::Label>& redDeslabel() const { return redDeslabel_; }
  const std::shared_ptr<kit::Button>& getRedButton() const { return getRedButton_; }

 private:
  std::shared_ptr<kit::Label> redPriceLabel_, redDeslabel_;
  std::shared_ptr<kit::Button> getRedButton_;
  double priceWidth_ = 40;
};
