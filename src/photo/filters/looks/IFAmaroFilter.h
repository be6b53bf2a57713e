/*
 * The constructor is the whole difference from the IFImageFilter base.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 1 ("夏日风").
class IFAmaroFilter : public IFImageFilter {
 public:
  IFAmaroFilter();
};
