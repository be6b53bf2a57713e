/*
 * Builds the filter by handing iflooks::xproII to the IFImageFilter base.
 */
#include "photo/IFXproIIFilter.h"

#include "photo/IFLookPrograms.h"

IFXproIIFilter::IFXproIIFilter() : IFImageFilter(iflooks::xproII) {}
