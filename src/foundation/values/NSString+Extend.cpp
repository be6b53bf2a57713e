/*
 * Parses a leading number with strtod, on a copy because strtod needs a terminating zero.
 */
#include "foundation/values/NSString+Extend.h"

#include <cstdlib>
#include <string>

double date(std::string_view text) {
  std::string s(text);
  double value = std::strtod(s.c_str(), nullptr);
  return value;
}
