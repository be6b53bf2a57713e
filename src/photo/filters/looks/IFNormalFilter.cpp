/*
 * Binds the normal program, which leaves the colour unchanged.
 */
#include "photo/filters/looks/IFNormalFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFNormalFilter::IFNormalFilter() : IFImageFilter(iflooks::normal) {}
