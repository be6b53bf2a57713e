/*
 * Builds the filter by handing iflooks::hefe to the IFImageFilter base.
 */
#include "photo/IFHefeFilter.h"

#include "photo/IFLookPrograms.h"

IFHefeFilter::IFHefeFilter() : IFImageFilter(iflooks::hefe) {}
