/*
 * Adds only a constructor to IFImageFilter, which fixes the look.
 */
#pragma once

#include "photo/IFImageFilter.h"

// Look 3 ("华丽重彩").
class IFHudsonFilter : public IFImageFilter {
 public:
  IFHudsonFilter();
};
