#pragma once

#include <string>

// What the reason list tells its owner: a row's reason text and the row's new state.
class customDelegate {
 public:
  virtual ~customDelegate() = default;
  virtual void selectDrawBackReason(const std::string& reason, bool selected) { (void)reason, (void)selected; }
};
