/*
 * Builds the filter by handing iflooks::nashville to the IFImageFilter base.
 */
#include "photo/IFNashvilleFilter.h"

#include "photo/IFLookPrograms.h"

IFNashvilleFilter::IFNashvilleFilter() : IFImageFilter(iflooks::nashville) {}
