/*
 * Constructs the filter by handing iflooks::rise to the IFImageFilter base.
 */
#include "photo/filters/IFHudsonFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFHudsonFilter::IFHudsonFilter() : IFImageFilter(iflooks::rise) {}
