/*
 * Binds the rise program, which three other looks also use.
 */
#include "photo/filters/looks/IFRiseFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFRiseFilter::IFRiseFilter() : IFImageFilter(iflooks::rise) {}
