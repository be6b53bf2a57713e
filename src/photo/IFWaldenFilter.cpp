/*
 * Builds the filter by handing iflooks::walden to the IFImageFilter base.
 */
#include "photo/IFWaldenFilter.h"

#include "photo/IFLookPrograms.h"

IFWaldenFilter::IFWaldenFilter() : IFImageFilter(iflooks::walden) {}
