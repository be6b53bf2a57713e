/*
 * Differs from its IFImageFilter base in the constructor alone.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 13 ("老照片").
class IFHefeFilter : public IFImageFilter {
 public:
  IFHefeFilter();
};
