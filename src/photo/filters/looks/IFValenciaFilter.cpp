/*
 * Binds the valencia program, which reads maps 1 and 2.
 */
#include "photo/filters/looks/IFValenciaFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFValenciaFilter::IFValenciaFilter() : IFImageFilter(iflooks::valencia) {}
