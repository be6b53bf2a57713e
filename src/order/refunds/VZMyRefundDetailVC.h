#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"
#include "ui/shop/VZShopInfoViewDelegate.h"

class VZCustomCellView;
class VZNailInfoView;
class VZPayService;
class VZShopInfoView;
class VZSubscribeOrderInfo;

// "退款详情": the refund of a booking order. The consume code, the shop with the refund state,
// the booked goods, the amount refunded and when the money comes back; the goods open their
// snapshot and "进入店铺" the shop's page. The opener hands over the booking order; the page asks
// for the booking once and lays itself out from the order when the answer comes (a failed request
// leaves it empty, without a message). It is built once and never refreshed.
class VZMyRefundDetailVC : public VZBaseVC, public VZShopInfoViewDelegate {
 public:
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;

  void setUserOrderItem(std::shared_ptr<VZSubscribeOrderInfo> item) { userOrderItem_ = std::move(item); }

  void getMyOrderDetail();
  void beginLoadView();
  // The goods block's button: the snapshot of the booked goods.
  void enterGoodsShot();
  // "进入店铺" of the shop block.
  bool clickRefundOfEnterStore() override;

  // The refund state of the booking order: "退款中" (5), "退款完成" (6), otherwise empty.
  static std::string refundStateText(const VZSubscribeOrderInfo& order);

  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  const std::shared_ptr<kit::Label>& codeLabel() const { return codeLabel_; }
  const std::shared_ptr<VZShopInfoView>& shopInfoView() const { return shopInfoView_; }
  const std::shared_ptr<VZNailInfoView>& nailInfoView() const { return nailInfoView_; }
  const std::shared_ptr<kit::Label>& refundInfoLabel() const { return refundInfoLabel_; }
  const std::shared_ptr<VZCustomCellView>& refundMoneyView() const { return refundMoneyView_; }
  const std::shared_ptr<kit::Label>& noteLabel() const { return noteLabel_; }

 private:
  std::shared_ptr<VZSubscribeOrderInfo> userOrderItem_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<kit::Label> codeLabel_;
  std::shared_ptr<VZShopInfoView> shopInfoView_;
  std::shared_ptr<VZNailInfoView> nailInfoView_;
  std::shared_ptr<kit::Label> refundInfoLabel_;
  std::shared_ptr<VZCustomCellView> refundMoneyView_;
  std::shared_ptr<kit::Label> noteLabel_;
};
