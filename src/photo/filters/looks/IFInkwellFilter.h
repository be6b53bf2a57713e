/*
 * Supplies IFImageFilter with a program and adds no fields.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 11 ("黑白").
class IFInkwellFilter : public IFImageFilter {
 public:
  IFInkwellFilter();
};
