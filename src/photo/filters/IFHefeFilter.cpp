/*
 * Constructs the filter by handing iflooks::hefe to the IFImageFilter base.
 */
#include "photo/filters/IFHefeFilter.h"

#include "photo/filters/IFLookPrograms.h"

IFHefeFilter::IFHefeFilter() : IFImageFilter(iflooks::hefe) {}
