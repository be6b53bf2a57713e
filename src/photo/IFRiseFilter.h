/*
 * Adds only a constructor to IFImageFilter, which fixes the look.
 */
#pragma once

#include "photo/IFImageFilter.h"

// Look 2 ("魔幻阳光").
class IFRiseFilter : public IFImageFilter {
 public:
  IFRiseFilter();
};
