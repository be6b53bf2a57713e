/*
 * Specialises IFImageFilter by construction, with no extra methods.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 9 ("夕阳").
class IFToasterFilter : public IFImageFilter {
 public:
  IFToasterFilter();
};
