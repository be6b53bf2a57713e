#include "pay/VZPaymentCheck.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/system/Application.h"
#include "lq/Convert.h"
#include "pay/VZPayService.h"
#include "service/VZAnswer.h"
#include "service/VZServices.h"
#include "ui/base/VZBaseVC.h"
#include "ui/pay/payView.h"

using nlohmann::json;

namespace {

constexpr const char* kAskAction = "askPaymentResult";

// The orders whose payment a channel reported and the service has not confirmed yet.
std::mutex& awaitingMu() {
  static std::mutex mu;
  return mu;
}
std::set<std::string>& awaiting() {
  static std::set<std::string> orders;
  return orders;
}

void setAwaiting(const std::string& orderId, bool waits) {
  if (orderId.empty()) return;
  std::lock_guard lock(awaitingMu());
  if (waits) {
    awaiting().insert(orderId);
  } else {
    awaiting().erase(orderId);
  }
}

}  // namespace

bool VZPaymentCheck::awaitsConfirmation(const std::string& orderId) {
  std::lock_guard lock(awaitingMu());
  return awaiting().count(orderId) > 0;
}

VZPaymentCheck::~VZPaymentCheck() {
  kit::RunLoop::main().cancelPerforms(this);
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  hideLoading();
}

void VZPaymentCheck::initWithPage(const std::shared_ptr<VZBaseVC>& page, Handlers handlers) {
  page_ = page;
  handlers_ = std::move(handlers);
  vzservices::madeOnce(service_);
  auto& center = kit::NotificationCenter::defaultCenter();
  center.removeObserver(this);
  center.addObserver(this, kit::kApplicationDidBecomeActiveNotification,
                     kit::guard(weakSelf<VZPaymentCheck>(), [this](const kit::Notification&) { returned(); }));
}

void VZPaymentCheck::handedOff(const std::string& orderId) {
  stop();
  orderId_ = orderId;
  handedOff_ = true;
}

void VZPaymentCheck::paymentReported(const std::string& orderId) {
  cancelScheduled();
  ++asks_;
  orderId_ = orderId;
  handedOff_ = false;
  reported_ = true;
  unknown_ = false;
  repeatsLeft_ = kRepeats;
  unpaidAnswers_ = 0;
  setAwaiting(orderId_, true);
  state_ = State::Waiting;
  if (auto page = page_.lock()) {
    showLoadingView(*page, kCheckingText, false);
    showingLoading_ = true;
  }
  schedule(kDelay);
}

void VZPaymentCheck::resultUnknown(const std::string& orderId) {
  cancelScheduled();
  ++asks_;
  hideLoading();
  orderId_ = orderId;
  handedOff_ = false;
  reported_ = true;
  unknown_ = false;
  unpaidAnswers_ = 0;
  setAwaiting(orderId_, true);
  state_ = State::Unknown;
  repeatsLeft_ = kRepeats - 1;
  schedule(kDelay);
  becameUnknown();
}

void VZPaymentCheck::probe(const std::string& orderId) {
  cancelScheduled();
  orderId_ = orderId;
  reported_ = awaitsConfirmation(orderId);
  repeatsLeft_ = reported_ ? kRepeats : 0;
  unpaidAnswers_ = 0;
  ask(false);
}

void VZPaymentCheck::askAgain() {
  if (orderId_.empty() || state_ == State::Paid) return;
  cancelScheduled();
  repeatsLeft_ = kRepeats;
  ask(true);
}

void VZPaymentCheck::stop() {
  // A payment a channel reported stays until the service has answered for it: a later failure
  // report (of an earlier hand-off, say) does not make the order payable again.
  if (isUnconfirmed()) return;
  cancelScheduled();
  ++asks_;
  hideLoading();
  if (state_ != State::Paid) state_ = State::Idle;
  handedOff_ = false;
  reported_ = false;
  unknown_ = false;
}

void VZPaymentCheck::ask(bool withLoading, bool confirming) {
  state_ = State::Checking;
  if (withLoading && !showingLoading_) {
    if (auto page = page_.lock()) {
      showLoadingView(*page, kCheckingText, false);
      showingLoading_ = true;
    }
  }
  const uint64_t ask = ++asks_;
  auto weak = weakSelf<VZPaymentCheck>();
  service_->getPayMentResult(
      json{{"order_id", orderId_}},
      kit::guard(weak,
                 [this, ask, confirming](const std::string&, const json& response) {
                   answered(
                       ask,
                       lq::convert::textOf(vzanswer::member(response, "content")) == std::optional<std::string>("done"),
                       confirming);
                 }),
      kit::guard(weak, [this, ask](const std::optional<kit::Error>&, const json&) { answered(ask, false, false); }));
}

void VZPaymentCheck::answered(uint64_t ask, bool paid, bool counted) {
  if (ask != asks_) return;
  hideLoading();
  if (paid) {
    state_ = State::Paid;
    handedOff_ = false;
    setAwaiting(orderId_, false);
    if (handlers_.paid) handlers_.paid();
    return;
  }
  if (!reported_) {
    // Nothing reported this order paid: it is simply not paid (yet), and a hand-off waits on.
    state_ = State::Idle;
    return;
  }
  if (counted && ++unpaidAnswers_ >= kNotFoundAfter) {
    notFound();
    return;
  }
  state_ = State::Unknown;
  if (repeatsLeft_ > 0) {
    --repeatsLeft_;
    schedule(kDelay);
  }
  becameUnknown();
}

void VZPaymentCheck::notFound() {
  cancelScheduled();
  ++asks_;
  hideLoading();
  setAwaiting(orderId_, false);
  state_ = State::Idle;
  handedOff_ = false;
  reported_ = false;
  unknown_ = false;
  unpaidAnswers_ = 0;
  if (auto page = page_.lock()) showErrorTip(*page, kNotFoundTip);
  if (handlers_.notFound) handlers_.notFound();
}

void VZPaymentCheck::becameUnknown() {
  if (unknown_) return;
  unknown_ = true;
  if (auto page = page_.lock()) showErrorTip(*page, kUnknownTip);
  if (handlers_.unknown) handlers_.unknown();
}

void VZPaymentCheck::schedule(double delay) {
  cancelScheduled();
  kit::RunLoop::main().performAfter(delay, kit::guard(weakSelf<VZPaymentCheck>(), [this] { ask(false, true); }), this,
                                    kAskAction);
}

void VZPaymentCheck::cancelScheduled() {
  kit::RunLoop::main().cancelPerforms(this, kAskAction);
}

void VZPaymentCheck::hideLoading() {
  if (!showingLoading_) return;
  showingLoading_ = false;
  if (auto page = page_.lock()) {
    hidLoadingView(*page);
  } else {
    hidLoadingView();
  }
}

void VZPaymentCheck::returned() {
  if (orderId_.empty() || state_ == State::Paid || state_ == State::Checking) return;
  if (state_ == State::Waiting || state_ == State::Unknown || handedOff_) {
    cancelScheduled();
    repeatsLeft_ = kRepeats;
    ask(false);
  }
}

void VZPaymentCheck::showOn(payView& bar, const std::string& payTitle) const {
  const auto& button = bar.payButton();
  if (!button) return;
  const std::string title = isPaid() ? kPaidTitle : isUnknown() ? kAskAgainTitle : payTitle;
  button->setTitle(title, kit::ControlStateNormal);
  button->setEnabled(!isPaid());
}
