/*
 * Adds only a constructor to IFImageFilter, which fixes the look.
 */
#pragma once

#include "photo/IFImageFilter.h"

// Look 0 ("原图").
class IFNormalFilter : public IFImageFilter {
 public:
  IFNormalFilter();
};
