/*
 * Binds the base class's per-pixel renderer to the program iflooks::rise.
 */
#include "photo/filters/IFRiseFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFRiseFilter::IFRiseFilter() : IFImageFilter(iflooks::rise) {}
