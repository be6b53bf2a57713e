/*
 * Leaves the work to IFImageFilter and sets only the program.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 3 ("华丽重彩").
class IFHudsonFilter : public IFImageFilter {
 public:
  IFHudsonFilter();
};
