/*
 * Binds the base class's per-pixel renderer to the program iflooks::nashville.
 */
#include "photo/filters/IFNashvilleFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFNashvilleFilter::IFNashvilleFilter() : IFImageFilter(iflooks::nashville) {}
