#pragma once

#include <string>

// What the at-home time picker reports: the chosen time (seconds since 1970), its day as the
// picker names it ("今天", "明天", "周三" …) and its hour ("14:00").
class VZSelectTimeOfHomeViewDelegate {
 public:
  virtual ~VZSelectTimeOfHomeViewDelegate() = default;
  virtual void clickSelectTimeOkWithDate(double date, const std::string& day, const std::string& hour) {
    (void)date, (void)day, (void)hour;
  }
};
