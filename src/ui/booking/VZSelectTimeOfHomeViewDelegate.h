#pragma once

#include <string>

// What the at-home time sheet reports: the chosen moment (seconds since 1970), its day as
// "year-month-day" without leading zeros ("2016-3-5") and its hour ("9:00").
class VZSelectTimeOfHomeViewDelegate {
 public:
  virtual ~VZSelectTimeOfHomeViewDelegate() = default;
  virtual void clickSelectTimeOkWithDate(double date, const std::string& day, const std::string& hour) {
    (void)date, (void)day, (void)hour;
  }
};
