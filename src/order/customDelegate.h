#pragma once

#include <string>

// What the card blocks of the order and group-deal pages tell their owner. Every operation is
// optional; one that returns `bool` answers false when the owner does not implement it.
class customDelegate {
 public:
  virtual ~customDelegate() = default;
  virtual void selectDrawBackReason(const std::string& reason, bool selected) { (void)reason, (void)selected; }
  // A tap on an unused consumption code, with the code as text.
  virtual bool clickQRCodeActinWith(const std::string& code) {
    (void)code;
    return false;
  }
};
