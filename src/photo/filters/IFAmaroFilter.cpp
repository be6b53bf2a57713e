/*
 * Constructs the filter by handing iflooks::rise to the IFImageFilter base.
 */
#include "photo/filters/IFAmaroFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFAmaroFilter::IFAmaroFilter() : IFImageFilter(iflooks::rise) {}
