/*
 * Binds the base class's per-pixel renderer to the program iflooks::walden.
 */
#include "photo/filters/IFWaldenFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFWaldenFilter::IFWaldenFilter() : IFImageFilter(iflooks::walden) {}
