#pragma once

#include <cstdint>

// What the security-question views tell the security page.

// The set form: the question button and the save button.
class VZSetSecurityViewDelegate {
 public:
  virtual ~VZSetSecurityViewDelegate() = default;
  virtual void clickSelectIssue() {}
  virtual void clickSaveButton() {}
};

// The verify form: its "验证" button.
class VZVerifySecurityViewDelegate {
 public:
  virtual ~VZVerifySecurityViewDelegate() = default;
  virtual void clickVerifyButton() {}
};

// The question picker: the chosen row (before it closes) and every closing.
class VZSelectIssueViewDelegate {
 public:
  virtual ~VZSelectIssueViewDelegate() = default;
  virtual void clickOkActionWith(int64_t row) { (void)row; }
  virtual void clickBack() {}
};
