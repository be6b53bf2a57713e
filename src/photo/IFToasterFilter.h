/*
 * Adds only a constructor to IFImageFilter, which fixes the look.
 */
#pragma once

#include "photo/IFImageFilter.h"

// Look 9 ("夕阳").
class IFToasterFilter : public IFImageFilter {
 public:
  IFToasterFilter();
};
