/*
 * Passes iflooks::rise to IFImageFilter, the same look IFRiseFilter uses.
 */
#include "photo/IFHudsonFilter.h"

#include "photo/IFLookPrograms.h"

IFHudsonFilter::IFHudsonFilter() : IFImageFilter(iflooks::rise) {}
