/*
 * Constructs the filter by handing iflooks::brannan to the IFImageFilter base.
 */
#include "photo/filters/IFBrannanFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFBrannanFilter::IFBrannanFilter() : IFImageFilter(iflooks::brannan) {}
