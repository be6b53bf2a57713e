/*
 * Formats a pointer's value with snprintf; the object itself is not read.
 */
#include "foundation/values/NSObject+Extend.h"

#include <cstdio>

std::string address(const void* object) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", object);
  return buf;
}
