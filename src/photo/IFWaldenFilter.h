/*
 * Adds only a constructor to IFImageFilter, which fixes the look.
 */
#pragma once

#include "photo/IFImageFilter.h"

// Look 12 ("清新").
class IFWaldenFilter : public IFImageFilter {
 public:
  IFWaldenFilter();
};
