/*
 * Takes its behaviour from IFImageFilter, choosing just the program.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 7 ("古典黄").
class IFEarlybirdFilter : public IFImageFilter {
 public:
  IFEarlybirdFilter();
};
