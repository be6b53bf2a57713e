/*
 * Builds the filter by handing iflooks::lomofi to the IFImageFilter base.
 */
#include "photo/IFLomofiFilter.h"

#include "photo/IFLookPrograms.h"

IFLomofiFilter::IFLomofiFilter() : IFImageFilter(iflooks::lomofi) {}
