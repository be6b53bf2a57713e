/*
 * Binds the base class's per-pixel renderer to the program iflooks::valencia.
 */
#include "photo/filters/IFValenciaFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFValenciaFilter::IFValenciaFilter() : IFImageFilter(iflooks::valencia) {}
