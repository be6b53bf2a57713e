/*
 * Prints through a 64-byte buffer; a longer text is cut.
 */
#include "foundation/values/VZCoordinateText.h"

#include <cstdio>

std::string vzcoordinate::text(double degrees) {
  char printed[64];
  std::snprintf(printed, sizeof printed, "%f", degrees);
  return printed;
}
