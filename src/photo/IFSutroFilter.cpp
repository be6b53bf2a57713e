/*
 * Builds the filter by handing iflooks::sutro to the IFImageFilter base.
 */
#include "photo/IFSutroFilter.h"

#include "photo/IFLookPrograms.h"

IFSutroFilter::IFSutroFilter() : IFImageFilter(iflooks::sutro) {}
