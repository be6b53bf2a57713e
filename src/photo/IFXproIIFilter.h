/*
 * Adds only a constructor to IFImageFilter, which fixes the look.
 */
#pragma once

#include "photo/IFImageFilter.h"

// Look 4 ("胶片").
class IFXproIIFilter : public IFImageFilter {
 public:
  IFXproIIFilter();
};
