#pragma once

#include <cstdint>
#include <string>

// The owner of the phone-and-code form.
class VZGetVerCodeViewDelegate {
 public:
  virtual ~VZGetVerCodeViewDelegate() = default;
  // 0: the get-code button (an SMS code); 1: the voice-code line.
  virtual void clickGetVerifiCodeWithType(int64_t kind) = 0;
  // The confirm button, with the code field's text.
  virtual void clickVerifiButtonWith(const std::string& code) = 0;
  // The agreement link; false when not implemented.
  virtual bool clickProtocol() { return false; }
};
