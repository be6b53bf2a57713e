/*
 * Binds the base class's per-pixel renderer to the program iflooks::lordKelvin.
 */
#include "photo/filters/IFLordKelvinFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFLordKelvinFilter::IFLordKelvinFilter() : IFImageFilter(iflooks::lordKelvin) {}
