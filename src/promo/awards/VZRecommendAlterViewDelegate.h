#pragma once

#include <string>

// The owner of the recommend-by-phone popup. Both operations are optional: one the owner does not
// answer returns false ("not handled").
class VZRecommendAlterViewDelegate {
 public:
  virtual ~VZRecommendAlterViewDelegate() = default;
  // "发送" (or Return in the field) with the field's text as typed, empty when nothing was typed.
  virtual bool clickSendButtonWith(const std::string& phone) {
    (void)phone;
    return false;
  }
  // "取消".
  virtual bool clickCancleButton() { return false; }
};
