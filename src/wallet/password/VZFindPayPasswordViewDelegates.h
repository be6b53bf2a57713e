#pragma once

#include <string>

// What the code-and-password form and its three-row block tell their owners.

// The three-row block: its get-code button was touched.
class VZThreeTextFieldAndVerButtonViewDelegate {
 public:
  virtual ~VZThreeTextFieldAndVerButtonViewDelegate() = default;
  virtual void clickVerCodeButton() {}
};

// The form: an SMS code or a voice code was asked for (with the phone row's text), or OK.
class VZFindPayPasswordViewDelegate {
 public:
  virtual ~VZFindPayPasswordViewDelegate() = default;
  virtual void clickGetMessageVerCodeWith(const std::string& phone) { (void)phone; }
  virtual void clickGetVoiceVerCodeWith(const std::string& phone) { (void)phone; }
  virtual void clickOkButton() {}
};
