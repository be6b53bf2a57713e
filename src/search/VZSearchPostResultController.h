#pragma once

#include <cstdint>

#include "search/VZBaseSearchCtl.h"

// The post search results for a text (a tag, or the filter's tags). The search area completes
// it; `showText` 1 shows the searched text in the title.
class VZSearchPostResultController : public VZBaseSearchCtl {
 public:
  int64_t showText() const { return showText_; }
  void setShowText(int64_t v) { showText_ = v; }

 private:
  int64_t showText_ = 0;
};
