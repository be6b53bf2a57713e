/*
 * Builds the filter by handing iflooks::normal to the IFImageFilter base.
 */
#include "photo/IFNormalFilter.h"

#include "photo/IFLookPrograms.h"

IFNormalFilter::IFNormalFilter() : IFImageFilter(iflooks::normal) {}
