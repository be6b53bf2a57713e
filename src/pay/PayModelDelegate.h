#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the pay model reports to the screen that started the current payment. Both operations are
// optional: false means "not implemented", and the report is then dropped.
class PayModelDelegate {
 public:
  virtual ~PayModelDelegate() = default;
  // The channel reports a completed payment: 0 WeChat Pay, 1 Alipay, 2 free order, 6 balance.
  virtual bool paySucceed(int64_t payType) {
    (void)payType;
    return false;
  }
  // The channel reports a failure; the message to show, or nothing.
  virtual bool payFailed(const std::optional<std::string>& message) {
    (void)message;
    return false;
  }
  // The channel cannot tell whether the payment went through (its answer was late or lost): only
  // the service can. The channel's code as for paySucceed.
  virtual bool payResultUnknown(int64_t payType) {
    (void)payType;
    return false;
  }
};
