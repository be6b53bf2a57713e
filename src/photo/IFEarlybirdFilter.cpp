/*
 * Builds the filter by handing iflooks::earlybird to the IFImageFilter base.
 */
#include "photo/IFEarlybirdFilter.h"

#include "photo/IFLookPrograms.h"

IFEarlybirdFilter::IFEarlybirdFilter() : IFImageFilter(iflooks::earlybird) {}
