/*
 * Keeps one atomic count for the process; each began needs an ended of equal count.
 */
#include "lq/Requests.h"

#include <atomic>

namespace lq::requests {
namespace {
std::atomic<size_t> counter{0};
}  // namespace

size_t inFlight() {
  return counter.load();
}

void began(size_t count) {
  counter.fetch_add(count);
}

void ended(size_t count) {
  counter.fetch_sub(count);
}

}  // namespace lq::requests
