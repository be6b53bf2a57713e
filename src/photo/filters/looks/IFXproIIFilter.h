/*
 * Contributes a constructor to IFImageFilter and no other member.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 4 ("胶片").
class IFXproIIFilter : public IFImageFilter {
 public:
  IFXproIIFilter();
};
