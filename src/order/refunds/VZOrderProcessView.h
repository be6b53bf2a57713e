#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/views/View.h"

// A row of step marks joined by lines, with a caption under each mark; the steps up to the
// selected one are lit. Built once by its initialiser; the lit steps may move on later.
class VZOrderProcessView : public kit::View {
 public:
  using kit::View::initWithFrame;
  void initWithFrame(const kit::Rect& frame, int64_t numbers, int64_t selectedIndex,
                     std::vector<std::string> strOfStatusArray);

  int64_t numberOfStatus() const { return numberOfStatus_; }
  int64_t selectedIndex() const { return selectedIndex_; }
  // Lights the steps up to the index (and no others).
  void setSelectedIndex(int64_t index);
  // The spacing between two marks.
  double spacing() const;

 private:
  void setUpViewsOfOrderProcessView();

  int64_t numberOfStatus_ = 0;
  int64_t selectedIndex_ = 0;
  std::vector<std::string> strOfStatusArray_;
};
