/*
 * Builds the filter by handing iflooks::brannan to the IFImageFilter base.
 */
#include "photo/IFBrannanFilter.h"

#include "photo/IFLookPrograms.h"

IFBrannanFilter::IFBrannanFilter() : IFImageFilter(iflooks::brannan) {}
