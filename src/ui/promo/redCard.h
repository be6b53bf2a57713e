#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/controls/ImageView.h"

class VZRedPacketItem;

// One card of a shop's red-packet strip: "￥" and the amount over "领取红包" on the red card while
// copies are left and the user has not taken one; on the grey card "已抢光" when none are left, or
// "已领取" once she has taken one.
class redCard : public kit::ImageView {
 public:
  using kit::ImageView::initWithFrame;
  virtual void initWithFrame(const kit::Rect& frame, const VZRedPacketItem& red);

  // Copies are left: the integer value of `red_remain_num` is not 0.
  static bool hasRemain(const VZRedPacketItem& red);
  // Copies are left and the user has not taken one.
  static bool canBeTaken(const VZRedPacketItem& red);

  const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<kit::Label>& statusLabel() const { return statusLabel_; }

 private:
  std::shared_ptr<kit::Label> priceLabel_;
  std::shared_ptr<kit::Label> statusLabel_;
};
