/*
 * Keeps two atomic counters, one of changes and one of running animations, so that a reader learns
 * of a change by comparing two results of count().
 */
#include "kit/core/Changes.h"

#include <atomic>

namespace kit::changes {
namespace {
std::atomic<uint64_t> counter{0};
std::atomic<int64_t> running{0};
}  // namespace

uint64_t count() {
  // fetch_add returns the old value, so a counter at 7 becomes 8 and 8 is returned.
  if (running.load(std::memory_order_relaxed) > 0) return counter.fetch_add(1, std::memory_order_relaxed) + 1;
  return counter.load(std::memory_order_relaxed);
}

void note() {
  counter.fetch_add(1, std::memory_order_relaxed);
}

void animationStarted() {
  running.fetch_add(1, std::memory_order_relaxed);
  note();
}

void animationStopped() {
  running.fetch_sub(1, std::memory_order_relaxed);
  note();
}

bool animating() {
  return running.load(std::memory_order_relaxed) > 0;
}

}  // namespace kit::changes
