#include "alipay/AlipaySDK.h"

#include <nlohmann/json.hpp>

#include "common/SDKCallLog.h"
#include "kit/core/Singleton.h"

namespace {
void rec(const char* op, std::vector<std::string> args = {}) {
  SDKCallLog::shared().record("AlipaySDK", op, std::move(args));
}
}  // namespace

std::shared_ptr<AlipaySDK> AlipaySDK::defaultService() {
  return kit::Singleton<AlipaySDK>::get();
}

void AlipaySDK::answer(const CompletionBlock& callback) {
  std::shared_ptr<const nlohmann::json> result;
  {
    std::lock_guard lock(mu_);
    result = result_;
  }
  if (result && callback) callback(*result);
}

void AlipaySDK::payOrder(const std::string& orderString, const std::string& fromScheme, CompletionBlock callback) {
  rec("payOrder", {orderString, fromScheme});
  answer(callback);
}

void AlipaySDK::processOrderWithPaymentResult(const std::string& url, CompletionBlock standbyCallback) {
  rec("processOrderWithPaymentResult", {url});
  answer(standbyCallback);
}

void AlipaySDK::processAuthResult(const std::string& url, CompletionBlock standbyCallback) {
  rec("processAuthResult", {url});
  answer(standbyCallback);
}

void AlipaySDK::setResultForTests(const nlohmann::json& resultDic) {
  std::lock_guard lock(mu_);
  result_ = resultDic.is_null() ? nullptr : std::make_shared<const nlohmann::json>(resultDic);
}
