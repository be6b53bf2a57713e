/*
 * Passes iflooks::rise to IFImageFilter, the same look IFRiseFilter uses.
 */
#include "photo/IFSierraFilter.h"

#include "photo/IFLookPrograms.h"

IFSierraFilter::IFSierraFilter() : IFImageFilter(iflooks::rise) {}
