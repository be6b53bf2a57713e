#pragma once

#include <cstdint>

#include "ui/base/VZBaseSearchCtl.h"

// The goods list: goods served at the shop (filter type 1), at home (2) or found for a keyword (3).
class VZSearchOrderVC : public VZBaseSearchCtl {
 public:
  int64_t filtertype() const { return filtertype_; }
  void setFiltertype(int64_t type) { filtertype_ = type; }

 private:
  int64_t filtertype_ = 0;
};
