#pragma once

#include <string>

// The page that opened the account-number page. The operation is optional: the default answers
// false ("not implemented").
class VZChangeNickVCDelegate {
 public:
  virtual ~VZChangeNickVCDelegate() = default;
  // The account number has been changed to the text.
  virtual bool changeNickSuccessedWithNewLq(const std::string& number) {
    (void)number;
    return false;
  }
};
