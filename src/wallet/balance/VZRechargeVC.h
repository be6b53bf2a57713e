#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "pay/PayModelDelegate.h"
#include "pay/VZBaiduPayWebVCDelegate.h"
#include "pay/VZPayChannel.h"
#include "ui/base/VZTableBaseVC.h"

class VZPayService;
class VZPaymentCheck;
class VZRechargeHeader;
class VZRechargebleCardItem;
class payView;

// "充值": buys one recharge card through a pay channel. "付款" creates an order for the card and
// pays it through the chosen channel (Alipay first, WeChat Pay, Baidu pay: the web cashier). The
// channel's success, or the cashier's success page, starts the payment check: once the service
// has the order paid the success page opens; while the service has not confirmed it the result
// shows as unknown, is asked again, and "付款" asks again instead of buying a second card. One
// payment at a time: from the tap until the payment ends, further taps do nothing.
class VZRechargeVC : public VZTableBaseVC, public PayModelDelegate, public VZBaiduPayWebVCDelegate {
 public:
  static constexpr const char* kCellIdentifier = "CommitPayTypeIdentifier";

  const std::shared_ptr<VZRechargebleCardItem>& item() const { return item_; }
  void setItem(std::shared_ptr<VZRechargebleCardItem> item) { item_ = std::move(item); }
  int64_t rechargeCardsFromType() const { return rechargeCardsFromType_; }
  void setRechargeCardsFromType(int64_t type) { rechargeCardsFromType_ = type; }
  // The chosen channel (WeChat Pay, Alipay, Baidu pay) and the name of it the order's payment sends.
  VZPayChannel payMent() const { return payMent_; }
  void setPayMent(VZPayChannel channel) { payMent_ = channel; }
  std::string third_party() const;
  const std::optional<std::string>& order_id() const { return order_id_; }
  bool paying() const { return paying_; }
  // The payment check, made on first use.
  const std::shared_ptr<VZPaymentCheck>& paymentCheck();

  ~VZRechargeVC() override;

  void viewDidLoad() override;
  void createModel() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // The pay bar's button: a new payment, or, while one awaits the service, its check again.
  void pay();
  void getOrderInfo();
  nlohmann::json getParams() const;
  void payOrder();
  void toSucceedVC();
  bool paySucceed(VZPayChannel payType) override;
  bool payFailed(const std::optional<std::string>& message) override;
  bool payResultUnknown(VZPayChannel payType) override;
  bool clickClose() override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return 3; }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<kit::IndexPath> willSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<kit::IndexPath> willDeselectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  const std::shared_ptr<VZRechargeHeader>& rechargeHeader();
  const std::shared_ptr<payView>& payFooter();

 private:
  // The payment ended (failed, handed to the web cashier, or answered): taps count again.
  void endPayment();
  // A channel's success, or the web cashier's success page: the payment check starts.
  void paymentReported();

  std::shared_ptr<VZRechargebleCardItem> item_;
  int64_t rechargeCardsFromType_ = 0;
  VZPayChannel payMent_ = VZPayChannel::Alipay;
  std::optional<std::string> order_id_;
  std::shared_ptr<VZRechargeHeader> rechargeHeader_;
  std::shared_ptr<payView> payFooter_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<VZPaymentCheck> paymentCheck_;
  bool paying_ = false;
  bool waitingForChannel_ = false;
  bool atWebCashier_ = false;
};
