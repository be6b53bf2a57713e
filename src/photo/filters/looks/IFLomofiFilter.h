/*
 * Gives IFImageFilter a default constructor that fixes the program.
 */
#pragma once

#include "photo/filters/IFImageFilter.h"

// Look 6 ("颜色鲜艳").
class IFLomofiFilter : public IFImageFilter {
 public:
  IFLomofiFilter();
};
