#pragma once

// What the at-shop time picker reports: the chosen time (seconds since 1970).
class VZSelectTimeViewDelegate {
 public:
  virtual ~VZSelectTimeViewDelegate() = default;
  virtual void selectDate(double date) { (void)date; }
};
