/*
 * Fixes the base filter's program at construction, without further parameters.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 0 ("原图").
class IFNormalFilter : public IFImageFilter {
 public:
  IFNormalFilter();
};
