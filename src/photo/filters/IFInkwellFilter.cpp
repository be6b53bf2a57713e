/*
 * Binds the base class's per-pixel renderer to the program iflooks::inkwell.
 */
#include "photo/filters/IFInkwellFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFInkwellFilter::IFInkwellFilter() : IFImageFilter(iflooks::inkwell) {}
