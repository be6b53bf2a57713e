/*
 * Binds the base class's per-pixel renderer to the program iflooks::xproII.
 */
#include "photo/filters/IFXproIIFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFXproIIFilter::IFXproIIFilter() : IFImageFilter(iflooks::xproII) {}
