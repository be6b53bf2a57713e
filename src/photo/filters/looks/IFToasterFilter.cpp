/*
 * Binds the toaster program, which reads only maps 3 and 5.
 */
#include "photo/filters/looks/IFToasterFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFToasterFilter::IFToasterFilter() : IFImageFilter(iflooks::toaster) {}
