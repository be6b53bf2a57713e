/*
 * Records payment calls and answers them either from one scripted dictionary or, on the desktop,
 * from what a person picks on a sheet. payOrder chooses the way: a scripted dictionary wins, and
 * without one a present host leads to payAtDesk, which reads the order text, shows the sheet and
 * lets the host settle a confirmed payment. The two link handlers know only the scripted way. The
 * dictionary is shared by the calls and read and replaced under the mutex.
 */
#include "alipay/AlipaySDK.h"

#include <nlohmann/json.hpp>

#include "common/DevChannel.h"
#include "common/SDKCallLog.h"
#include "kit/core/Money.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"

namespace {
void rec(const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record("AlipaySDK", op, std::move(args));
}

// The value of a field of an order text (`key="value"` joined by "&"); nothing when it is absent.
std::optional<std::string> orderField(const std::string& order, const std::string& key) {
  const std::string start = key + "=\"";
  size_t at = 0;
  while ((at = order.find(start, at)) != std::string::npos) {
    // A match counts only at the start of a field, so a key that merely ends another key is passed
    // over. For `body="a"&total_fee="0.01"` the match is at 9, after "&"; the value starts at 9 +
    // 11 = 20 and ends before the quote at 24, giving 0.01.
    if (at == 0 || order[at - 1] == '&') {
      const size_t from = at + start.size();
      const size_t end = order.find('"', from);
      if (end == std::string::npos) return std::nullopt;
      return order.substr(from, end - from);
    }
    at += start.size();
  }
  return std::nullopt;
}

nlohmann::json resultOf(const char* status, const std::string& memo, const std::string& result = {}) {
  return {{"resultStatus", status}, {"memo", memo}, {"result", result}};
}

}  // namespace

std::shared_ptr<AlipaySDK> AlipaySDK::defaultService() {
  return kit::Singleton<AlipaySDK>::get();
}

void AlipaySDK::answer(const CompletionBlock& callback) {
  std::shared_ptr<const nlohmann::json> result;
  {
    std::lock_guard lock(mu_);
    // Only the pointer is taken under the lock. The callback runs after the lock is released, so
    // it may script a new result or pay again without locking the mutex twice, and its dictionary
    // stays alive meanwhile.
    result = result_;
  }
  if (result && callback) callback(*result);
}

void AlipaySDK::payOrder(const std::string& orderString, const std::string& fromScheme, CompletionBlock callback) {
  rec("payOrder", {orderString, fromScheme});
  bool scripted;
  {
    std::lock_guard lock(mu_);
    scripted = result_ != nullptr;
  }
  auto host = devchannel::host();
  // With neither a script nor a host, answer finds no dictionary and the callback is not run.
  if (scripted || !host) {
    answer(callback);
    return;
  }
  payAtDesk(host, orderString, std::move(callback));
}

void AlipaySDK::payAtDesk(const std::shared_ptr<devchannel::Host>& host, const std::string& orderString,
                          CompletionBlock callback) {
  devchannel::Order order;
  const auto id = orderField(orderString, "out_trade_no");
  const auto fee = orderField(orderString, "total_fee");
  const auto fen = fee ? kit::money::fenOfYuan(*fee) : std::nullopt;
  // The number must be present and not empty and the amount must convert to fen; the title may be
  // missing and is then empty.
  if (!id || id->empty() || !fen) {
    // An order text the channel cannot read fails as the channel's own page fails it.
    kit::RunLoop::main().post([callback] {
      if (callback) callback(resultOf("4000", "订单信息错误"));
    });
    return;
  }
  order.orderId = *id;
  order.title = orderField(orderString, "subject").value_or("");
  order.fen = *fen;
  const std::string message =
      "商品：" + order.title + "\n订单号：" + order.orderId + "\n付款金额：￥" + kit::money::yuanOfFen(order.fen);
  // The sheet's handler holds its own copies of the host, order and callback, since the choice may
  // come after this method has returned.
  devchannel::showSheet(
      kDeskChannel, message, deskChoices(), [host, order, orderString, callback](devchannel::Outcome outcome) {
        if (outcome == devchannel::Outcome::Cancel) {
          if (callback) callback(resultOf("6001", "用户中途取消"));
          return;
        }
        if (outcome == devchannel::Outcome::Failure) {
          if (callback) callback(resultOf("4000", "订单支付失败"));
          return;
        }
        // A confirmed payment is settled even when there is no callback; the check for one comes
        // only with the settlement.
        host->settle("alipay", order,
                     [orderString, callback](devchannel::Settlement settlement, const std::string& refusal) {
                       if (!callback) return;
                       switch (settlement) {
                         case devchannel::Settlement::Paid:
                           // The order text comes back with its success field appended, so `a="1"`
                           // becomes `a="1"&success="true"`.
                           callback(resultOf("9000", "", orderString + "&success=\"true\""));
                           return;
                         case devchannel::Settlement::Refused:
                           callback(resultOf("4000", refusal));
                           return;
                         case devchannel::Settlement::Unanswered:
                           callback(resultOf(kUnknownStatus, kUnknownMemo));
                           return;
                       }
                     });
      });
}

std::vector<devchannel::Choice> AlipaySDK::deskChoices() {
  return {{"确认付款", devchannel::Outcome::Success},
          {"付款失败", devchannel::Outcome::Failure},
          {"取消", devchannel::Outcome::Cancel}};
}

void AlipaySDK::processOrderWithPaymentResult(const std::string& url, CompletionBlock standbyCallback) {
  rec("processOrderWithPaymentResult", {url});
  // The link is only recorded; the answer does not depend on its contents.
  answer(standbyCallback);
}

void AlipaySDK::processAuthResult(const std::string& url, CompletionBlock standbyCallback) {
  rec("processAuthResult", {url});
  answer(standbyCallback);
}

void AlipaySDK::setResultForTests(const nlohmann::json& resultDic) {
  std::lock_guard lock(mu_);
  // A null dictionary clears the pointer, which payOrder reads as "not scripted". Any other is
  // copied and answers every later call until it is replaced; a callback already running keeps the
  // earlier one.
  result_ = resultDic.is_null() ? nullptr : std::make_shared<const nlohmann::json>(resultDic);
}
