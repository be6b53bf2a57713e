/*
 * Binds the lomofi program: curve by map 1, vignette by map 2.
 */
#include "photo/filters/looks/IFLomofiFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFLomofiFilter::IFLomofiFilter() : IFImageFilter(iflooks::lomofi) {}
