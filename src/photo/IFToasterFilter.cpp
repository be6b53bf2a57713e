/*
 * Builds the filter by handing iflooks::toaster to the IFImageFilter base.
 */
#include "photo/IFToasterFilter.h"

#include "photo/IFLookPrograms.h"

IFToasterFilter::IFToasterFilter() : IFImageFilter(iflooks::toaster) {}
