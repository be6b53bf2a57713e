#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

// Stand-in for the Alipay SDK. Records its calls (class "AlipaySDK"); the result dictionary a
// payment or a link yields is what a test scripts (none by default: callbacks are not called).
class AlipaySDK {
 public:
  using CompletionBlock = std::function<void(const nlohmann::json& resultDic)>;

  static std::shared_ptr<AlipaySDK> defaultService();

  void payOrder(const std::string& orderString, const std::string& fromScheme, CompletionBlock callback);
  void processOrderWithPaymentResult(const std::string& url, CompletionBlock standbyCallback);
  void processAuthResult(const std::string& url, CompletionBlock standbyCallback);

  // The result dictionary handed to the next callbacks (null: no callback runs).
  void setResultForTests(const nlohmann::json& resultDic);

 private:
  void answer(const CompletionBlock& callback);
  std::mutex mu_;
  std::shared_ptr<const nlohmann::json> result_;
};
