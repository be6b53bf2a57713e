/*
 * Adds only a constructor to IFImageFilter, which fixes the look.
 */
#pragma once

#include "photo/IFImageFilter.h"

// Look 11 ("黑白").
class IFInkwellFilter : public IFImageFilter {
 public:
  IFInkwellFilter();
};
