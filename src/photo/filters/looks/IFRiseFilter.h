/*
 * Customises IFImageFilter through its constructor and overrides nothing.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 2 ("魔幻阳光").
class IFRiseFilter : public IFImageFilter {
 public:
  IFRiseFilter();
};
