#pragma once

#include <cstdint>

#include "kit/Forward.h"

// Told by a tag-facet row when one of its tag buttons was tapped (the button already shows its
// new state).
class searchCellDelegate {
 public:
  virtual ~searchCellDelegate() = default;
  virtual void searchTabSelected(kit::Button& button, int64_t row) { (void)button, (void)row; }
};
