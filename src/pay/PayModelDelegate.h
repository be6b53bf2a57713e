#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pay/VZPayChannel.h"

// What the pay model reports to the screen that started the current payment. Both operations are
// optional: false means "not implemented", and the report is then dropped.
class PayModelDelegate {
 public:
  virtual ~PayModelDelegate() = default;
  // The channel reports a completed payment: WeChat Pay, Alipay, a free order or the balance.
  virtual bool paySucceed(VZPayChannel payType) {
    (void)payType;
    return false;
  }
  // The channel reports a failure; the message to show, or nothing.
  virtual bool payFailed(const std::optional<std::string>& message) {
    (void)message;
    return false;
  }
  // The channel cannot tell whether the payment went through (its answer was late or lost): only
  // the service can. The channel as for paySucceed.
  virtual bool payResultUnknown(VZPayChannel payType) {
    (void)payType;
    return false;
  }
};
