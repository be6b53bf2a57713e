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
  // The hint shown for a condition code on a frame whose detection did or did not match the hand's
  // nails. The shape rule gives code 0 to any open hand, back or palm alike: its text, "可能是手掌",
  // is shown only when no nail was matched. A hand whose nails were matched is a usable hand, the
  // back of the hand that the try-on asks for: it shows no hint (the empty text) but the light's
  // (codes 2 and 4); the background's, "背景干扰，请在纯净背景下拍摄", is for no usable hand.
  std::string hintForCondition(int64_t code, bool nailsFound) const;

  int64_t orientation() const { return orientation_; }
  void setOrientation(int64_t v) { orientation_ = v; }
  int64_t condition() const { return condition_; }
  void setCondition(int64_t v) { condition_ = v; }

 private:
  int64_t orientation_ = 0;
  int64_t condition_ = 0;
};
