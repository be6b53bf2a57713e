#pragma once

#include <cstddef>

namespace lq {

// How many requests are in flight in the whole process: every HTTP client's queued and running
// requests, every image download until its picture is decoded and every picture read back from
// the disk cache until it is handed on. A host waits for zero before it calls the screen settled.
// Safe from any thread.
namespace requests {

size_t inFlight();
void began(size_t count = 1);
void ended(size_t count = 1);

}  // namespace requests
}  // namespace lq
