#pragma once

#include <string>

// What the balance pay-password sheet tells the screen that opened it.
class VZBalancePayPasswordViewDelegate {
 public:
  virtual ~VZBalancePayPasswordViewDelegate() = default;
  // The sixth digit was entered: the six digits as text. False: not implemented.
  virtual bool verificationBalancePayPasswordWith(const std::string& password) {
    (void)password;
    return false;
  }
};
