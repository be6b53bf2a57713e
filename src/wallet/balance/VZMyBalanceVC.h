#pragma once

#include <cstdint>
#include <memory>

#include "kit/Forward.h"
#include "ui/base/VZTableBaseVC.h"
#include "ui/pay/VZSetPayPasswordVCDelegate.h"

class VZMyBalanceHeader;

// The balance page "我的余额" of the signed-in user, made with the three list flags: the balance
// counting in its header (asked for each time the page begins to appear, and at every pull-down),
// "充值" and "提现", and the rows "余额明细" and "支付管理". Recharging and pay management need a
// bound mobile number.
// "我的卡券" on the navigation bar opens the hub of the user's cards and coupons.
class VZMyBalanceVC : public VZTableBaseVC, public VZSetPayPasswordVCDelegate {
 public:
  static constexpr const char* kCellIdentifier = "cell";

  void viewDidLoad() override;
  void createModel() override;
  PageAppearance pageAppearance() const override;
  void viewWillAppear(bool animated) override;
  void loadData() override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return 2; }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  // The actions of the rows and the header's buttons.
  void balanceDetail();
  void balanceManage();
  void recharge();
  void withdraw();
  bool clickGotoSetSecurityVC() override;
  // "我的卡券": the hub of the group-deal vouchers and red packets.
  void myTickets();
  const std::shared_ptr<kit::Button>& ticketButton() const { return ticketButton_; }

  const std::shared_ptr<VZMyBalanceHeader>& bHeader();

 private:
  // "请先绑定手机号" and the binding screen, unless a mobile number is bound (then true).
  bool requireBoundPhone();
  void createTicketButton();

  std::shared_ptr<VZMyBalanceHeader> bHeader_;
  std::shared_ptr<kit::Button> ticketButton_;
};
