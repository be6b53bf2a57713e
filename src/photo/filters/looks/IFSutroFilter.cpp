/*
 * Binds the sutro program, which reads maps 1 to 5.
 */
#include "photo/filters/looks/IFSutroFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFSutroFilter::IFSutroFilter() : IFImageFilter(iflooks::sutro) {}
