/*
 * Passes iflooks::rise to IFImageFilter, the same look IFRiseFilter uses.
 */
#include "photo/IFAmaroFilter.h"

#include "photo/IFLookPrograms.h"

IFAmaroFilter::IFAmaroFilter() : IFImageFilter(iflooks::rise) {}
