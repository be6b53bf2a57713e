/*
 * Binds the earlybird program, which reads maps 1 to 5.
 */
#include "photo/filters/looks/IFEarlybirdFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFEarlybirdFilter::IFEarlybirdFilter() : IFImageFilter(iflooks::earlybird) {}
