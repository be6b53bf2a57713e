/*
 * Builds the filter by handing iflooks::seventySeven to the IFImageFilter base.
 */
#include "photo/IF1977Filter.h"

#include "photo/IFLookPrograms.h"

IF1977Filter::IF1977Filter() : IFImageFilter(iflooks::seventySeven) {}
