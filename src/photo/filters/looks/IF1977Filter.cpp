/*
 * Binds the seventySeven program, one three-row curve from map 1.
 */
#include "photo/filters/looks/IF1977Filter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IF1977Filter::IF1977Filter() : IFImageFilter(iflooks::seventySeven) {}
