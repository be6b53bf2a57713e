/*
 * Adds only a constructor to IFImageFilter, which fixes the look.
 */
#pragma once

#include "photo/IFImageFilter.h"

// Look 10 ("朴素").
class IFBrannanFilter : public IFImageFilter {
 public:
  IFBrannanFilter();
};
