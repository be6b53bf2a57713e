#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZRedPacketItem;

// The red-packet card row: a left cap, a body with the amount left of a divider and the name,
// scope and validity right of it, and an end piece. Its colours follow the packet's kind
// (platform or shop), the chosen flag and the state; a used or expired packet gets a stamp.
class VZRedCell : public kit::TableViewCell {
 public:
  // Where the divider sits in the body, as a share of the body's width.
  static constexpr double kDividerShare = 103.0 / 284.0;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // Keeps the packet and sets the texts; the next layout repaints the card.
  void redDataWith(const std::shared_ptr<VZRedPacketItem>& item);
  void layoutSubviews() override;

  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected);
  const std::shared_ptr<VZRedPacketItem>& redItem() const { return redItem_; }
  // The used or expired stamp, made on first use.
  const std::shared_ptr<kit::ImageView>& expireImageV();
  bool hasExpireImageV() const { return expireImageV_ != nullptr; }

  const std::shared_ptr<kit::ImageView>& bgHeadImg() const { return bgHeadImg_; }
  const std::shared_ptr<kit::View>& bgView() const { return bgView_; }
  const std::shared_ptr<kit::ImageView>& verLine() const { return verLine_; }
  const std::shared_ptr<kit::ImageView>& endImageV() const { return endImageV_; }
  const std::shared_ptr<kit::Label>& moneyLogo() const { return moneyLogo_; }
  const std::shared_ptr<kit::Label>& redValueL() const { return redValueL_; }
  const std::shared_ptr<kit::Label>& redMinValueL() const { return redMinValueL_; }
  const std::shared_ptr<kit::Label>& redNameL() const { return redNameL_; }
  const std::shared_ptr<kit::Label>& redStatementL() const { return redStatementL_; }
  const std::shared_ptr<kit::Label>& redValidDateL() const { return redValidDateL_; }

 private:
  void applyLooks();

  std::shared_ptr<VZRedPacketItem> redItem_;
  bool isSelected_ = false;
  std::shared_ptr<kit::ImageView> bgHeadImg_;
  std::shared_ptr<kit::View> bgView_;
  std::shared_ptr<kit::ImageView> verLine_;
  std::shared_ptr<kit::ImageView> endImageV_;
  std::shared_ptr<kit::Label> moneyLogo_, redValueL_, redMinValueL_, redNameL_, redStatementL_, redValidDateL_;
  std::shared_ptr<kit::ImageView> expireImageV_;
};
