/*
 * Builds on IFImageFilter with a constructor taking no arguments.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 12 ("清新").
class IFWaldenFilter : public IFImageFilter {
 public:
  IFWaldenFilter();
};
