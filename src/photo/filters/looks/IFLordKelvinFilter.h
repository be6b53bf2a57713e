/*
 * Relies on IFImageFilter for everything but the choice of program.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 17 ("阿宝色").
class IFLordKelvinFilter : public IFImageFilter {
 public:
  IFLordKelvinFilter();
};
