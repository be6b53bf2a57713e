/*
 * Binds the shared rise program; changing that alters four looks.
 */
#include "photo/filters/looks/IFAmaroFilter.h"

#include "photo/filters/looks/IFLookPrograms.h"

IFAmaroFilter::IFAmaroFilter() : IFImageFilter(iflooks::rise) {}
