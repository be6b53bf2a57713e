/*
 * Binds the base class's per-pixel renderer to the program iflooks::lomofi.
 */
#include "photo/filters/IFLomofiFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFLomofiFilter::IFLomofiFilter() : IFImageFilter(iflooks::lomofi) {}
