/*
 * Brings a constructor only; the remaining behaviour is IFImageFilter's.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 8 ("暗角媚蓝").
class IFSutroFilter : public IFImageFilter {
 public:
  IFSutroFilter();
};
