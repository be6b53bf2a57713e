/*
 * Constructs the filter by handing iflooks::seventySeven to the IFImageFilter base.
 */
#include "photo/filters/IF1977Filter.h"

#include "photo/filters/IFLookPrograms.h"

IF1977Filter::IF1977Filter() : IFImageFilter(iflooks::seventySeven) {}
