#pragma once

#include <string>

// What the set-pay-password form tells its page.
class VZSetPayPasswordViewDelegate {
 public:
  virtual ~VZSetPayPasswordViewDelegate() = default;
  // Save was tapped: the texts of the first and the second row.
  virtual void clickSaveWith(const std::string& password, const std::string& againPassword) {
    (void)password, (void)againPassword;
  }
};
