#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/core/Make.h"

class VZBaseVC;
class VZPayService;
class payView;

// The check that follows a payment, one for every pay page: whether the service has the order
// paid ("api/get_payment_result" answering "done"). A channel's report of success is no proof,
// so a page moves on as paid only once the service says so. An answer other than "done", or no
// answer, leaves the payment's result unknown: the page says so, offers the order for payment no
// more, and the service is asked again (a few times on its own, at each return of the application
// to the foreground, and when the person asks from the pay bar) until it answers "done". Once the
// service has answered the check's own asks kNotFoundAfter times that the order is not paid, the
// payment is not found: the page says so and may offer the order again (the service settles an
// order once only). An ask that got no answer is not counted, nor are the person's asks and those
// at a return.
//
// The page owns its check and the check lives as long as the page: it goes on under the web
// cashier and other screens pushed over the page, and ends with it. Its delayed asks, requests
// and observations reach it weakly. Orders whose payment a channel reported and the service has
// not confirmed are remembered for the whole process, so a pay page opened again for one of them
// shows its result as unknown too.
class VZPaymentCheck : public kit::Object {
 public:
  enum class State {
    Idle,      // no payment reported (a hand-off may wait for its channel)
    Waiting,   // a payment was reported: the service is asked after kDelay
    Checking,  // the service is being asked
    Unknown,   // the service did not say the order is paid
    Paid,      // the service has the order paid
  };
  // Seconds from the channel's report to the ask, and between the asks of its own while unknown.
  static constexpr double kDelay = 4.0;
  static constexpr int kRepeats = 3;
  // The service's answers "not paid" after which a payment counts as not made.
  static constexpr int kNotFoundAfter = 3;
  static constexpr const char* kNotFoundTip = "未查询到本次付款，请重新付款";
  static constexpr const char* kCheckingText = "正在处理订单";
  static constexpr const char* kUnknownTip = "支付结果确认中，请稍后查看";
  // The pay bar's button while the result is unknown (it asks again) and once the order is paid.
  static constexpr const char* kAskAgainTitle = "查询支付结果";
  static constexpr const char* kPaidTitle = "已支付";

  struct Handlers {
    // The service has the order paid.
    std::function<void()> paid;
    // The payment's result became unknown (once for each payment; the tip is shown already).
    std::function<void()> unknown;
    // The service kept answering that the order is not paid: the payment was not made and the
    // order may be paid again (the tip is shown already).
    std::function<void()> notFound;
  };

  ~VZPaymentCheck() override;
  // The page whose loading view and tips the check shows, and what it tells the page.
  void initWithPage(const std::shared_ptr<VZBaseVC>& page, Handlers handlers);

  // The order left for its channel (an outside application or the web cashier): when the
  // application comes back to the foreground before the channel has answered, the service is
  // asked whether the order is paid; only "done" counts, anything else leaves the hand-off waiting.
  void handedOff(const std::string& orderId);
  // A channel reported the order paid (or the web cashier reached its success page): the loading
  // view "正在处理订单", and the service is asked kDelay seconds later.
  void paymentReported(const std::string& orderId);
  // A payment was made, perhaps: its channel could not tell the outcome, or the service's answer
  // to a payment it takes itself (the balance, a free order) was lost. The result is unknown at
  // once ("支付结果确认中，请稍后查看", no loading view), nothing may pay the order, and the service
  // is asked kRepeats times kDelay apart, and again as for a reported payment.
  void resultUnknown(const std::string& orderId);
  // Asks at once, without a loading view, for an order whose page opens: "done" is paid; any other
  // answer is unknown for an order whose payment awaits confirmation, and nothing otherwise.
  void probe(const std::string& orderId);
  // Asks again at once, with the loading view (the person's ask while the result is unknown).
  void askAgain();
  // The page is on screen again (the web cashier or another screen over it was left), or the
  // application came back to the foreground: a payment handed off or not yet confirmed is asked
  // about at once.
  void returned();
  // Forgets the hand-off: a channel's failure, or a hand-off that ended without a payment. A
  // reported payment the service has not confirmed is not forgotten.
  void stop();

  State state() const { return state_; }
  bool isPaid() const { return state_ == State::Paid; }
  // The result is unknown, also while the check asks again.
  bool isUnknown() const { return unknown_ && state_ != State::Paid; }
  // A reported payment the service has not confirmed yet: nothing may pay the order meanwhile.
  bool isUnconfirmed() const { return reported_ && state_ != State::Paid; }
  const std::string& orderId() const { return orderId_; }

  // The pay bar as the check's state has it: "已支付" and not usable once paid, "查询支付结果"
  // while the result is unknown, else `payTitle` and usable.
  void showOn(payView& bar, const std::string& payTitle) const;

  // Whether a payment of the order was reported and not yet confirmed by the service.
  static bool awaitsConfirmation(const std::string& orderId);

 private:
  // `confirming`: one of the check's own asks after a payment (not the person's, nor one at a
  // return), whose "not paid" counts towards kNotFoundAfter.
  void ask(bool withLoading, bool confirming = false);
  // `counted`: the service answered a confirming ask (a failed ask is not counted).
  void answered(uint64_t ask, bool paid, bool counted);
  void becameUnknown();
  void notFound();
  void schedule(double delay);
  void cancelScheduled();
  void hideLoading();

  std::weak_ptr<VZBaseVC> page_;
  Handlers handlers_;
  std::shared_ptr<VZPayService> service_;
  std::string orderId_;
  State state_ = State::Idle;
  bool handedOff_ = false;
  bool reported_ = false;
  bool unknown_ = false;
  bool showingLoading_ = false;
  int repeatsLeft_ = 0;
  int unpaidAnswers_ = 0;  // the service's "not paid" answers since the payment was reported
  // Each ask is numbered; an answer to an ask that was overtaken or stopped is dropped.
  uint64_t asks_ = 0;
};
