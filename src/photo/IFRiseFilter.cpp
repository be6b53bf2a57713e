/*
 * Passes iflooks::rise to IFImageFilter, as the Amaro, Hudson and Sierra filters do.
 */
#include "photo/IFRiseFilter.h"

#include "photo/IFLookPrograms.h"

IFRiseFilter::IFRiseFilter() : IFImageFilter(iflooks::rise) {}
