#pragma once

#include <memory>

#include "ui/base/VZBaseVC.h"

class VZCustomTicketView;
class VZUserInfoItem;

// The cards-and-coupons hub "我的卡券": one white panel with two tiles, "我的团购券" (the
// group-deal vouchers) and "我的红包" (the user's red packets, behind the login).
class VZMyTicketViewController : public VZBaseVC {
 public:
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void addTicketView();
  void enterMyTicketView();
  void enterRedPacketView();
  // The membership-card tile's action; the tile is not offered.
  void enterVipView(kit::Object* sender);

  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  void setUserInfo(std::shared_ptr<VZUserInfoItem> v) { userInfo_ = std::move(v); }
  const std::shared_ptr<VZCustomTicketView>& couponsTile() const { return couponsTile_; }
  const std::shared_ptr<VZCustomTicketView>& redPacketTile() const { return redPacketTile_; }

 private:
  std::shared_ptr<VZUserInfoItem> userInfo_;
  std::shared_ptr<VZCustomTicketView> couponsTile_, redPacketTile_;
};
