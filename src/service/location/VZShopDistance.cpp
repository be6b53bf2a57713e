/*
 * Both texts come from one formatter and differ only in the metre pattern; from 1000 m on they
 * agree, so 1500 reads "1.5km" in either.
 */
#include "service/location/VZShopDistance.h"

#include <cstdio>

namespace {

std::string withUnit(const char* metresPattern, double metres) {
  char text[64];
  if (metres < 1000)
    std::snprintf(text, sizeof text, metresPattern, metres);
  else
    std::snprintf(text, sizeof text, "%3.1fkm", metres / 1000);
  return text;
}

}  // namespace

std::string vzshopdistance::measured(double metres) {
  return withUnit("%3.0fm", metres);
}

std::string vzshopdistance::served(double metres) {
  return withUnit("%3.1fm", metres);
}
