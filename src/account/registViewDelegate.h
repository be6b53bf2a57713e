#pragma once

#include <cstdint>

// The owner of the phone, code and password form.
class registViewDelegate {
 public:
  virtual ~registViewDelegate() = default;
  // 0: the get-code button (an SMS code); 1: the voice-code line.
  virtual void getCodeButtonClickWith(int64_t kind) = 0;
  // The complete button.
  virtual void registRightNow() = 0;
  // The agreement link; false when not implemented.
  virtual bool clickProtocol() { return false; }
};
