/*
 * Binds the shared rise program, so edits there reach this look.
 */
#include "photo/filters/looks/IFSierraFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFSierraFilter::IFSierraFilter() : IFImageFilter(iflooks::rise) {}
