/*
 * Adds only a constructor to IFImageFilter, which fixes the look.
 */
#pragma once

#include "photo/IFImageFilter.h"

// Look 13 ("老照片").
class IFHefeFilter : public IFImageFilter {
 public:
  IFHefeFilter();
};
