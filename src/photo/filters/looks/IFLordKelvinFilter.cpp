/*
 * Binds the lordKelvin program, one curve along map 1's middle row.
 */
#include "photo/filters/looks/IFLordKelvinFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFLordKelvinFilter::IFLordKelvinFilter() : IFImageFilter(iflooks::lordKelvin) {}
