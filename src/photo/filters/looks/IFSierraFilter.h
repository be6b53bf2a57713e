/*
 * Inherits IFImageFilter unchanged apart from the program it starts with.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 5 ("文艺").
class IFSierraFilter : public IFImageFilter {
 public:
  IFSierraFilter();
};
