/*
 * Binds the base class's per-pixel renderer to the program iflooks::sutro.
 */
#include "photo/filters/IFSutroFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFSutroFilter::IFSutroFilter() : IFImageFilter(iflooks::sutro) {}
