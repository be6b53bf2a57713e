/*
 * Binds the xproII program: vignette by map 2, then map 1's curves.
 */
#include "photo/filters/looks/IFXproIIFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFXproIIFilter::IFXproIIFilter() : IFImageFilter(iflooks::xproII) {}
