/*
 * Declares no members of its own besides the constructor.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 15 ("梦里花开").
class IFNashvilleFilter : public IFImageFilter {
 public:
  IFNashvilleFilter();
};
