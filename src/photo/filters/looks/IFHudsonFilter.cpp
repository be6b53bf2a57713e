/*
 * Binds the rise program, used by three other looks too.
 */
#include "photo/filters/looks/IFHudsonFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFHudsonFilter::IFHudsonFilter() : IFImageFilter(iflooks::rise) {}
