#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/views/View.h"

// The bordered container of tag buttons, four to a row of 77 points; it sizes itself for its rows
// and makes no buttons itself.
class VZCameraFlagView : public kit::View {
 public:
  static constexpr double kRowHeight = 77;

  // With a list: rows = ceil(count / 4), height rows × 77. Without one the frame stays.
  virtual void initWithFrame(const kit::Rect& frame, const std::optional<std::vector<std::string>>& array);

  int32_t lines() const { return lines_; }
  const std::optional<std::vector<std::string>>& array() const { return array_; }
  void setNumberPerLine(int32_t n) { numberPerLine_ = n; }

 private:
  int32_t lines_ = 0;
  std::optional<std::vector<std::string>> array_;
  int32_t numberPerLine_ = 0;
};
