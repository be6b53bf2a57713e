#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

class VZRechargebleCardItem;

// The card block at the top of the recharge page: the amount the card credits, its privileges
// (any number of lines, the block growing with them) and the caption "选择支付方式" over the pay
// rows. Made at the screen's width and 200 pt; it takes its height when the card is set.
class VZRechargeHeader : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  void rechargeWithData(const std::shared_ptr<VZRechargebleCardItem>& card);
  void relayoutSubViews();

  const std::shared_ptr<VZRechargebleCardItem>& cardItem() const { return cardItem_; }
  const std::shared_ptr<kit::View>& bgView() const { return bgView_; }
  const std::shared_ptr<kit::Label>& valueDisL() const { return valueDisL_; }
  const std::shared_ptr<kit::Label>& valueLabel() const { return valueLabel_; }
  const std::shared_ptr<kit::Label>& IntroductionsL1() const { return IntroductionsL1_; }
  const std::shared_ptr<kit::Label>& IntroductionsL2() const { return IntroductionsL2_; }

 private:
  std::shared_ptr<kit::View> createLineViewWithFrame(const kit::Rect& frame);

  std::shared_ptr<VZRechargebleCardItem> cardItem_;
  std::shared_ptr<kit::View> bgView_;
  std::shared_ptr<kit::Label> valueDisL_;
  std::shared_ptr<kit::Label> valueLabel_;
  std::shared_ptr<kit::Label> IntroductionsL1_;
  std::shared_ptr<kit::Label> IntroductionsL2_;
  std::shared_ptr<kit::Label> payTypeL_;
  std::shared_ptr<kit::View> line1_, line2_, line3_, line4_;
};
