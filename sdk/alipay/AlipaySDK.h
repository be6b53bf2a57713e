#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "common/DevChannel.h"

// Stand-in for the Alipay SDK. Records its calls (class "AlipaySDK"); the result dictionary a
// payment or a link yields is what a test scripts (none by default: callbacks are not called).
// With the desktop host and nothing scripted, a payment shows the channel's development sheet
// (the order, its number and amount; 确认付款, 付款失败, 取消): a confirmed payment is first settled
// with the development service, then answered "9000"; a settling that got no answer "6004", the
// result Alipay gives when it cannot tell whether the payment went through; a cancel "6001", a
// failure, a refusal of the service or an order text without its number or amount "4000".
class AlipaySDK {
 public:
  static constexpr const char* kDeskChannel = "支付宝";
  static constexpr const char* kUnknownStatus = "6004";
  static constexpr const char* kUnknownMemo = "支付结果未知（有可能已经支付成功），请查询商户订单列表中订单的支付状态";

  using CompletionBlock = std::function<void(const nlohmann::json& resultDic)>;

  static std::shared_ptr<AlipaySDK> defaultService();

  void payOrder(const std::string& orderString, const std::string& fromScheme, CompletionBlock callback);
  void processOrderWithPaymentResult(const std::string& url, CompletionBlock standbyCallback);
  void processAuthResult(const std::string& url, CompletionBlock standbyCallback);

  // The result dictionary handed to the next callbacks (null: no callback runs).
  void setResultForTests(const nlohmann::json& resultDic);

 private:
  void answer(const CompletionBlock& callback);
  void payAtDesk(const std::shared_ptr<devchannel::Host>& host, const std::string& orderString,
                 CompletionBlock callback);
  static std::vector<devchannel::Choice> deskChoices();
  std::mutex mu_;
  std::shared_ptr<const nlohmann::json> result_;
};
