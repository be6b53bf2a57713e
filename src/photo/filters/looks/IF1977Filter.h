/*
 * Adds only a constructor to IFImageFilter, which gets the program there.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 16 ("粉红世界").
class IF1977Filter : public IFImageFilter {
 public:
  IF1977Filter();
};
