/*
 * Binds the base class's per-pixel renderer to the program iflooks::normal.
 */
#include "photo/filters/IFNormalFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFNormalFilter::IFNormalFilter() : IFImageFilter(iflooks::normal) {}
