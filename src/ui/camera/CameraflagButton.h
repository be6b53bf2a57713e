#pragma once

#include <cstdint>

#include "kit/controls/Button.h"

// A button carrying a tag's place (row, index), its facet and whether it was typed by hand.
class CameraflagButton : public kit::Button {
 public:
  int64_t row() const { return row_; }
  void setRow(int64_t row) { row_ = row; }
  int64_t index() const { return index_; }
  void setIndex(int64_t index) { index_ = index; }
  int64_t selectFacet() const { return selectFacet_; }
  void setSelectFacet(int64_t facet) { selectFacet_ = facet; }
  bool isManual() const { return isManual_; }
  void setIsManual(bool manual) { isManual_ = manual; }

 private:
  int64_t row_ = 0, index_ = 0, selectFacet_ = 0;
  bool isManual_ = false;
};
