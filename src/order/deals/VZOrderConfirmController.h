#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/ScrollView.h"
#include "kit/lists/TableView.h"
#include "kit/views/GestureRecognizer.h"
#include "pay/PayModelDelegate.h"
#include "pay/VZBaiduPayWebVCDelegate.h"
#include "pay/VZPayChannel.h"
#include "promo/redpackets/redEnvelopesDelegate.h"
#include "ui/base/VZBaseVC.h"
#include "ui/pay/VZBalancePayPasswordViewDelegate.h"
#include "ui/pay/VZSetPayPasswordVCDelegate.h"

class VScrollView;
class VZBalancePayPasswordView;
class VZCouponsItem;
class VZPayService;
class VZPaymentCheck;
class VZRedPacketItem;
class confirmTop;
class myCouponsItem;
class payView;

// The confirmation page of a group-deal order that exists on the service: the quantity and the
// total, four pay types (Alipay, the balance, WeChat Pay, Baidu web pay) and "确认支付". The pay
// request's answer goes to the pay model; after its success the payment check asks the service
// whether the order is paid, and only "done" opens the result page; a result the service has not
// confirmed shows as unknown and is asked again, and the order is not paid again meanwhile.
// Amounts are fen.
// A new order that came without a red packet offers the row "红包" under the pay types: it opens
// the shop red-packet chooser of the deal, and the packet chosen there lowers the amount to pay
// (to nothing, which makes the order free) and goes with the payment.
class VZOrderConfirmController : public VZBaseVC,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public PayModelDelegate,
                                 public VZBaiduPayWebVCDelegate,
                                 public VZBalancePayPasswordViewDelegate,
                                 public VZSetPayPasswordVCDelegate,
                                 public kit::GestureRecognizerDelegate,
                                 public redEnvelopesDelegate {
 public:
  // The channels of the rows, top to bottom: Alipay, the balance, WeChat Pay, Baidu.
  static constexpr VZPayChannel kRowPayTypes[4] = {VZPayChannel::Alipay, VZPayChannel::Balance, VZPayChannel::WeChatPay,
                                                   VZPayChannel::BaiduWeb};

  ~VZOrderConfirmController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void createModel() override;

  // What the opener hands over.
  const std::string& orderCount() const { return orderCount_; }
  void setOrderCount(std::string v) { orderCount_ = std::move(v); }
  const std::string& orderType() const { return orderType_; }
  void setOrderType(std::string v) { orderType_ = std::move(v); }
  const std::string& orderID() const { return orderID_; }
  void setOrderID(std::string v) { orderID_ = std::move(v); }
  const std::shared_ptr<VZCouponsItem>& orderInfo() const { return orderInfo_; }
  void setOrderInfo(std::shared_ptr<VZCouponsItem> v) { orderInfo_ = std::move(v); }
  const std::shared_ptr<myCouponsItem>& myItem() const { return myItem_; }
  void setMyItem(std::shared_ptr<myCouponsItem> v) { myItem_ = std::move(v); }
  bool rePay() const { return rePay_; }
  void setRePay(bool v) { rePay_ = v; }
  bool isFreePay() const { return isFreePay_; }
  void setIsFreePay(bool v) { isFreePay_ = v; }
  const std::shared_ptr<VZRedPacketItem>& userRed() const { return userRed_; }
  void setUserRed(std::shared_ptr<VZRedPacketItem> v) { userRed_ = std::move(v); }
  const std::string& phone() const { return phone_; }
  void setPhone(std::string v) { phone_ = std::move(v); }

  // The state the page shows and acts on.
  VZPayChannel payMent() const { return payMent_; }
  std::optional<int64_t> paying_price() const { return paying_price_; }  // the amount due
  std::optional<int64_t> myBalance() const { return myBalance_; }        // nothing until loaded
  const std::shared_ptr<confirmTop>& confirmTopView() const { return confirmTopView_; }
  const std::shared_ptr<kit::TableView>& payTypeTableView() const { return payTypeTableView_; }
  const std::shared_ptr<::payView>& payView() const { return payView_; }
  const std::shared_ptr<VZBalancePayPasswordView>& psdBoard() const { return psdBoard_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  // The payment check, made on first use.
  const std::shared_ptr<VZPaymentCheck>& paymentCheck();
  // The red-packet row and its value ("未使用" or the chosen packet's deduction); none when the
  // order does not offer one.
  const std::shared_ptr<kit::View>& redRow() const { return redRow_; }
  const std::shared_ptr<kit::Label>& redRowValue() const { return redRowValue_; }
  // The packet chosen on this page, or none.
  const std::shared_ptr<VZRedPacketItem>& rItem() const { return rItem_; }

  // The red-packet row's tap: the chooser for a signed-in user, else the login screen. The chooser
  // is made once (shop packets of the deal and its shop) and opens with the page's packet marked.
  void choseRedPacket();
  const std::shared_ptr<kit::ViewController>& redVC();
  // The chooser's answer: the packet (or none) and the amounts that follow from it.
  void get(kit::ViewController& chooser, const std::shared_ptr<VZRedPacketItem>& red) override;

  // Actions.
  void pay();
  void payToService(VZPayChannel channel);
  // The pay request for the channel, its parameters with the red packet's.
  void leftPayInterface(VZPayChannel channel, const nlohmann::json& parameters);
  void payByBalance();
  void checkOrderStatus();
  void toSuccessView();
  void toResultView(int64_t result, const std::string& errCode);
  void getUserBalance();
  void goBack() override;
  void cancelOrderAction();
  void cancelOrder();

  // Reports of the pay model, the password sheet, the set-pay-password page and the web pay page.
  bool paySucceed(VZPayChannel payType) override;
  bool payFailed(const std::optional<std::string>& message) override;
  bool payResultUnknown(VZPayChannel payType) override;
  bool verificationBalancePayPasswordWith(const std::string& password) override;
  bool clickGotoSetSecurityVC() override;
  bool clickClose() override;

  // The pay-type table.
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<kit::IndexPath> willSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  std::optional<kit::IndexPath> willDeselectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  // Refuses the navigation controller's edge swipe back.
  bool gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) override;

 private:
  bool isVisibleScreen() const;
  void showFailure(const std::optional<kit::Error>& error, const nlohmann::json& response);
  void ensureRightBtn();
  void buildRedRow(double width);
  // Places the pay types and the red-packet row under the header as high as it is now.
  void layoutForm();
  // The pay request's parameters with the chosen packet ("red_list" "<code>_<id>").
  nlohmann::json withRedPacket(nlohmann::json parameters) const;

  std::string orderCount_, orderType_, orderID_, phone_;
  std::shared_ptr<VZCouponsItem> orderInfo_;
  std::shared_ptr<myCouponsItem> myItem_;
  bool rePay_ = false;
  bool isFreePay_ = false;
  std::shared_ptr<VZRedPacketItem> userRed_;

  std::optional<int64_t> paying_price_;
  VZPayChannel payMent_ = VZPayChannel::Alipay;
  std::optional<int64_t> myBalance_;
  bool paying_ = false;        // a pay request is under way
  bool atWebCashier_ = false;  // the payment was handed to the web cashier
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<VZPaymentCheck> paymentCheck_;
  std::shared_ptr<VScrollView> contentScroll_;
  std::shared_ptr<confirmTop> confirmTopView_;
  std::shared_ptr<kit::Label> pay_type_;
  std::shared_ptr<kit::TableView> payTypeTableView_;
  std::shared_ptr<::payView> payView_;
  std::shared_ptr<VZBalancePayPasswordView> psdBoard_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::optional<int64_t> orderPaying_;  // the amount due before a packet chosen here
  std::shared_ptr<VZRedPacketItem> rItem_;
  std::shared_ptr<kit::ViewController> redVC_;
  std::shared_ptr<kit::View> redRow_;
  std::shared_ptr<kit::Label> redRowValue_;
};
