/*
 * Builds the filter by handing iflooks::inkwell to the IFImageFilter base.
 */
#include "photo/IFInkwellFilter.h"

#include "photo/IFLookPrograms.h"

IFInkwellFilter::IFInkwellFilter() : IFImageFilter(iflooks::inkwell) {}
