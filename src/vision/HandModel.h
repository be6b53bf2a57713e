#pragma once

#include <cstdint>
#include <string>

#include "kit/core/Make.h"

// The camera page's memory of the last hand codes shown, and the hint texts of the codes.
class HandModel : public kit::Object {
 public:
  // Both codes start at −2, a value the detector never reports.
  virtual void init();
  std::string checkOrientationWith(int64_t code) const;
  std::string checkConditionWith(int64_t code) const;

  int64_t orientation() const { return orientation_; }
  void setOrientation(int64_t v) { orientation_ = v; }
  int64_t condition() const { return condition_; }
  void setCondition(int64_t v) { condition_ = v; }

 private:
  int64_t orientation_ = 0;
  int64_t condition_ = 0;
};
