/*
 * Binds the nashville program, one three-row curve from map 1.
 */
#include "photo/filters/looks/IFNashvilleFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFNashvilleFilter::IFNashvilleFilter() : IFImageFilter(iflooks::nashville) {}
