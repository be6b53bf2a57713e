/*
 * Prints the failed check to stderr and flushes before abort(), which need not flush streams.
 */
#include "kit/core/Expects.h"

#include <cstdio>
#include <cstdlib>

namespace kit::detail {
void expectsFailed(const char* expr, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: expectation failed: %s\n", file, line, expr);
  std::fflush(stderr);
  std::abort();
}
}  // namespace kit::detail
