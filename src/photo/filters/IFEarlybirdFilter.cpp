/*
 * Constructs the filter by handing iflooks::earlybird to the IFImageFilter base.
 */
#include "photo/filters/IFEarlybirdFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFEarlybirdFilter::IFEarlybirdFilter() : IFImageFilter(iflooks::earlybird) {}
