/*
 * Builds the filter by handing iflooks::lordKelvin to the IFImageFilter base.
 */
#include "photo/IFLordKelvinFilter.h"

#include "photo/IFLookPrograms.h"

IFLordKelvinFilter::IFLordKelvinFilter() : IFImageFilter(iflooks::lordKelvin) {}
