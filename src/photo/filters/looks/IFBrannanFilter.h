/*
 * Extends IFImageFilter by a constructor alone, with no state added.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 10 ("朴素").
class IFBrannanFilter : public IFImageFilter {
 public:
  IFBrannanFilter();
};
