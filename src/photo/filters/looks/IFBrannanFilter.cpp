/*
 * Binds the brannan program, which reads maps 1 to 5.
 */
#include "photo/filters/looks/IFBrannanFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFBrannanFilter::IFBrannanFilter() : IFImageFilter(iflooks::brannan) {}
