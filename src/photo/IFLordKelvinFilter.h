/*
 * Adds only a constructor to IFImageFilter, which fixes the look.
 */
#pragma once

#include "photo/IFImageFilter.h"

// Look 17 ("阿宝色").
class IFLordKelvinFilter : public IFImageFilter {
 public:
  IFLordKelvinFilter();
};
