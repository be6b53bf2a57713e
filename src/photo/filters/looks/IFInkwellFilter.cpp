/*
 * Binds the inkwell program, which makes grey through map 1.
 */
#include "photo/filters/looks/IFInkwellFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFInkwellFilter::IFInkwellFilter() : IFImageFilter(iflooks::inkwell) {}
