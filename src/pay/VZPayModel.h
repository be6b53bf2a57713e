#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/core/Make.h"

// What the pay model tells the screen that started a payment. Both operations are optional:
// false means "not implemented".
class PayModelDelegate {
 public:
  virtual ~PayModelDelegate() = default;
  // The payment succeeded; the pay type as a number (1 = Alipay).
  virtual bool paySucceed(int64_t payType) {
    (void)payType;
    return false;
  }
  virtual bool payFailed(const std::string& message) {
    (void)message;
    return false;
  }
};

// The pay model: one per process; its delegate is the screen that started the current payment.
class VZPayModel : public kit::Object {
 public:
  static std::shared_ptr<VZPayModel> shareInstance();

  std::shared_ptr<PayModelDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PayModelDelegate> d) { delegate_ = std::move(d); }

 private:
  std::weak_ptr<PayModelDelegate> delegate_;
};
