/*
 * Builds the filter by handing iflooks::valencia to the IFImageFilter base.
 */
#include "photo/IFValenciaFilter.h"

#include "photo/IFLookPrograms.h"

IFValenciaFilter::IFValenciaFilter() : IFImageFilter(iflooks::valencia) {}
