/*
 * Binds the walden program, whose steps are the same as lomofi's.
 */
#include "photo/filters/looks/IFWaldenFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFWaldenFilter::IFWaldenFilter() : IFImageFilter(iflooks::walden) {}
