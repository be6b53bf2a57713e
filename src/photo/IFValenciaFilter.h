/*
 * Adds only a constructor to IFImageFilter, which fixes the look.
 */
#pragma once

#include "photo/IFImageFilter.h"

// Look 14 ("哑光绿").
class IFValenciaFilter : public IFImageFilter {
 public:
  IFValenciaFilter();
};
