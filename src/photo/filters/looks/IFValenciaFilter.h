/*
 * Selects a program for IFImageFilter and holds nothing itself.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 14 ("哑光绿").
class IFValenciaFilter : public IFImageFilter {
 public:
  IFValenciaFilter();
};
