/*
 * Binds the hefe program, which reads maps 1, 2, 4 and 5.
 */
#include "photo/filters/looks/IFHefeFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFHefeFilter::IFHefeFilter() : IFImageFilter(iflooks::hefe) {}
