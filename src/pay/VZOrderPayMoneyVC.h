#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "kit/views/GestureRecognizer.h"
#include "pay/PayModelDelegate.h"
#include "pay/VZBaiduPayWebVCDelegate.h"
#include "pay/VZOrderPayMoneyVCDelegate.h"
#include "pay/VZPayChannel.h"
#include "ui/base/VZBaseVC.h"
#include "ui/pay/VZBalancePayPasswordViewDelegate.h"
#include "ui/pay/VZSetPayPasswordVCDelegate.h"

class payView;
class VZBalancePayPasswordView;
class VZCountTimeView;
class VZPayService;
class VZPaymentCheck;
class VZSubscribeDetailItem;
class VZSubscribeOrderPayInfo;

// The page "在线支付" on which a booking order is paid. Its origin (fromeType): the booking
// commit page, scan-to-pay (both give the created order, orderItem), a web page (gives the booking
// id, subscribe_id, whose detail the page loads). It shows the order, the time left to
// pay and the pay types; the pay bar pays through the chosen channel, from the balance under the
// pay password, or confirms a free order. A reported success is checked with the service (the
// payment check) before the page moves on by its origin; a result the service has not confirmed
// shows as unknown and is asked again, and the order is not offered for payment meanwhile. A page
// opened from a web page for a booking that is paid already says so.
class VZOrderPayMoneyVC : public VZBaseVC,
                          public kit::TableViewDataSource,
                          public kit::TableViewDelegate,
                          public kit::GestureRecognizerDelegate,
                          public PayModelDelegate,
                          public VZBaiduPayWebVCDelegate,
                          public VZBalancePayPasswordViewDelegate,
                          public VZSetPayPasswordVCDelegate {
 public:
  // The screens that open the page.
  enum class Origin : int64_t { CommitPage = 0, ScanToPay = 1, WebPage = 2 };
  // The channels the page offers, in the order of its rows (section 1, rows 1 to 4).
  static constexpr VZPayChannel kPayTypeRows[] = {VZPayChannel::Alipay, VZPayChannel::Balance, VZPayChannel::WeChatPay,
                                                  VZPayChannel::BaiduWeb};
  // The strip's text once the order is paid, and while its payment's result is unknown.
  static constexpr const char* kPaidText = "订单已支付";
  static constexpr const char* kUnknownText = "支付结果确认中";

  ~VZOrderPayMoneyVC() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void createModel() override;
  void goBack() override;

  // What the openers set.
  Origin fromeType() const { return fromeType_; }
  void setFromeType(Origin origin) { fromeType_ = origin; }
  const std::shared_ptr<VZSubscribeOrderPayInfo>& orderItem() const { return orderItem_; }
  void setOrderItem(std::shared_ptr<VZSubscribeOrderPayInfo> item) { orderItem_ = std::move(item); }
  const std::optional<std::string>& subscribe_id() const { return subscribe_id_; }
  void setSubscribe_id(std::optional<std::string> id) { subscribe_id_ = std::move(id); }
  std::shared_ptr<VZOrderPayMoneyVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZOrderPayMoneyVCDelegate> d) { delegate_ = std::move(d); }

  // The steps of the page.
  void getOrderDetail();
  void getUserBalance();
  void setOrderPayView();
  void pay();
  void payToService(VZPayChannel channel);
  void payWithBalance();
  void verifyPaySucceed();
  void checkNeedShowCountDown();
  void countDownAction();
  void reOrder();
  void jumpToOrderList();
  // The web cashier was closed with its close button.
  bool clickClose() override;
  // The web cashier reached the pay site's success page.
  void baiduWebPaySuccess();

  // PayModelDelegate: a channel's result.
  bool paySucceed(VZPayChannel payType) override;
  bool payFailed(const std::optional<std::string>& message) override;
  bool payResultUnknown(VZPayChannel payType) override;
  // The balance pay-password sheet: the six digits.
  bool verificationBalancePayPasswordWith(const std::string& password) override;
  // The set-password screen: the user chose to set the security question.
  bool clickGotoSetSecurityVC() override;

  // The table.
  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 2; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t section) override;
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t section) override;
  std::optional<kit::IndexPath> willSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  std::optional<kit::IndexPath> willDeselectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  // Only the back button leaves the page: the swipe-back gesture never begins.
  bool gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) override;

  // State.
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  const std::shared_ptr<VZSubscribeDetailItem>& orderDetailItem() const { return orderDetailItem_; }
  // The order amount and what is taken off it (red packets, savings), in fen.
  int64_t goodsDiscountPrice() const { return goodsDiscountPrice_; }
  int64_t redPrice() const { return redPrice_; }
  // The amount due in fen, 0 when the deduction covers the order.
  int64_t amountDue() const;
  const std::optional<std::string>& order_id() const { return order_id_; }
  int64_t last_time() const { return last_time_; }
  // The wallet balance in fen; none until the balance request has answered.
  const std::optional<int64_t>& myBalance() const { return myBalance_; }
  VZPayChannel payMent() const { return payMent_; }
  bool isFreePay() const { return isFreePay_; }
  bool isCountDown() const { return isCountDown_; }
  bool isPaySuccess() const { return isPaySuccess_; }
  // The payment check, made on first use.
  const std::shared_ptr<VZPaymentCheck>& paymentCheck();
  const std::shared_ptr<VZCountTimeView>& countTimeView() const { return countTimeView_; }
  const std::shared_ptr<kit::TableView>& payMoneyTableViw() const { return payMoneyTableViw_; }
  const std::shared_ptr<payView>& payBar() const { return payView_; }
  const std::shared_ptr<VZBalancePayPasswordView>& balancePasswordView() const { return balancePasswordView_; }

 private:
  void assigmentProperty();
  // Whether the page is the visible screen of its navigation controller.
  bool isVisibleScreen() const;
  void stopCountDown();
  // A success that the page accepts: the countdown stops and the payment check asks the service.
  void startCheck();
  // A payment that may have been made (its channel could not tell, or the service's answer to it
  // was lost): the countdown stops and the result is unknown until the service says.
  void startUnknown();
  // What the payment check tells: the order is paid (after this page's payment, or found paid when
  // the page opened), or the payment's result is unknown.
  void checkedPaid();
  void showPaid();
  void showUnknown();
  // From the hand-off to the channel until its answer the pay bar reads that the payment is in
  // progress and neither it nor the pay-type rows take a tap; off again, the bar is as the check
  // has it.
  void showPaying(bool paying);
  bool isPaymentUnderWay();
  // The service kept saying the order is not paid: it is offered for payment again.
  void paymentNotFound();
  void popToGoodsPage();
  void showShortBalanceAlert();
  void reportFailure(const std::optional<kit::Error>& error, const nlohmann::json& response, bool onlyWhenVisible);

  Origin fromeType_ = Origin::CommitPage;
  std::shared_ptr<VZSubscribeOrderPayInfo> orderItem_;
  std::optional<std::string> subscribe_id_;
  std::weak_ptr<VZOrderPayMoneyVCDelegate> delegate_;

  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<VZPaymentCheck> paymentCheck_;
  std::shared_ptr<VZSubscribeDetailItem> orderDetailItem_;
  int64_t goodsDiscountPrice_ = 0;
  int64_t redPrice_ = 0;
  std::optional<std::string> order_id_;
  int64_t last_time_ = 0;
  std::optional<int64_t> myBalance_;
  VZPayChannel payMent_ = VZPayChannel::WeChatPay;
  bool isFreePay_ = false;
  bool isCountDown_ = false;
  bool isPaySuccess_ = false;
  // A channel's answer is awaited: the page acts on a channel's result only then, and on a
  // success only when its code is that of the channel the service chose.
  bool waitingForChannel_ = false;
  std::optional<VZPayChannel> awaitedChannel_;
  bool paying_ = false;

  std::shared_ptr<VZCountTimeView> countTimeView_;
  std::shared_ptr<kit::ScrollView> scrollView_;
  std::shared_ptr<kit::TableView> payMoneyTableViw_;
  std::shared_ptr<payView> payView_;
  std::shared_ptr<VZBalancePayPasswordView> balancePasswordView_;
};
