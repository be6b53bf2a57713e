#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"

class VZRechargebleCardItem;

// The row of one recharge card on sale: "面额", the face value ("100.00元", red), the card's name
// (grey, cut where it would reach "立即充值"), "立即充值" and the arrow at the right edge, and a
// hairline at the bottom. Two widths follow the texts, so every fill lays the row out again.
class VZCardsCell : public kit::CollectionViewCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void initView();
  void dataWithItem(const std::shared_ptr<VZRechargebleCardItem>& item);
  void layoutSubviews() override;

  const std::shared_ptr<kit::Label>& valueDisL() const { return valueDisL_; }
  const std::shared_ptr<kit::Label>& cardValueL() const { return cardValueL_; }
  const std::shared_ptr<kit::Label>& cardTitleL() const { return cardTitleL_; }
  const std::shared_ptr<kit::Label>& rechargeNowL() const { return rechargeNowL_; }
  const std::shared_ptr<kit::ImageView>& disclosureIndicator() const { return disclosureIndicator_; }
  const std::shared_ptr<kit::View>& separateLine() const { return separateLine_; }
  const std::shared_ptr<VZRechargebleCardItem>& cardItem() const { return cardItem_; }

 private:
  std::shared_ptr<kit::Label> valueDisL_;
  std::shared_ptr<kit::Label> cardValueL_;
  std::shared_ptr<kit::Label> cardTitleL_;
  std::shared_ptr<kit::Label> rechargeNowL_;
  std::shared_ptr<kit::ImageView> disclosureIndicator_;
  std::shared_ptr<kit::View> separateLine_;
  std::shared_ptr<VZRechargebleCardItem> cardItem_;
};
