#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "pay/PayModelDelegate.h"
#include "pay/VZBaiduPayWebVCDelegate.h"
#include "ui/base/VZTableBaseVC.h"

class VZPayService;
class VZRechargeHeader;
class VZRechargebleCardItem;
class payView;

// "充值": buys one recharge card through a pay channel. "付款" creates an order for the card,
// pays it through the chosen channel (Alipay first, WeChat Pay, Baidu pay), and 4 s after the
// channel's success asks once whether the order is paid: "done" opens the success page, anything
// else sends the user back to the cards page to refresh her balance later. One payment at a
// time: from the tap until the payment ends, further taps do nothing.
class VZRechargeVC : public VZTableBaseVC, public PayModelDelegate, public VZBaiduPayWebVCDelegate {
 public:
  static constexpr const char* kCellIdentifier = "CommitPayTypeIdentifier";
  // Seconds between the channel's success and the status request.
  static constexpr double kCheckDelay = 4.0;

  const std::shared_ptr<VZRechargebleCardItem>& item() const { return item_; }
  void setItem(std::shared_ptr<VZRechargebleCardItem> item) { item_ = std::move(item); }
  int64_t rechargeCardsFromType() const { return rechargeCardsFromType_; }
  void setRechargeCardsFromType(int64_t type) { rechargeCardsFromType_ = type; }
  // The pay-type index (0 WeChat Pay, 1 Alipay, 5 Baidu pay) and the channel name it sends.
  int64_t payMent() const { return payMent_; }
  void setPayMent(int64_t index);
  const std::string& third_party() const { return third_party_; }
  const std::optional<std::string>& order_id() const { return order_id_; }
  bool paying() const { return paying_; }

  void viewDidLoad() override;
  void createModel() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void getOrderInfo();
  nlohmann::json getParams() const;
  void payOrder();
  void checkRechargeStatus();
  void toSucceedVC();
  bool paySucceed(int64_t payType) override;
  bool payFailed(const std::optional<std::string>& message) override;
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

  std::shared_ptr<VZRechargebleCardItem> item_;
  int64_t rechargeCardsFromType_ = 0;
  int64_t payMent_ = 1;
  std::string third_party_ = "alipay";
  std::optional<std::string> order_id_;
  std::shared_ptr<VZRechargeHeader> rechargeHeader_;
  std::shared_ptr<payView> payFooter_;
  std::shared_ptr<VZPayService> payService_;
  bool paying_ = false;
  bool waitingForChannel_ = false;
};
