/*
 * Runs the program iflooks::rise, as IFRiseFilter does, with other maps.
 */
#include "photo/filters/IFSierraFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFSierraFilter::IFSierraFilter() : IFImageFilter(iflooks::rise) {}
