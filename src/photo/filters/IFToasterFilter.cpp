/*
 * Binds the base class's per-pixel renderer to the program iflooks::toaster.
 */
#include "photo/filters/IFToasterFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFToasterFilter::IFToasterFilter() : IFImageFilter(iflooks::toaster) {}
