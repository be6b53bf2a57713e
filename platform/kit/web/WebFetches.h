#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "kit/web/WebLoader.h"

namespace kit {

// The fetches of one page of a web view (its own, its style sheets', its pictures'), sent through
// the installed loader in turn with every other page's: at most kPageFetches of a page are under way
// at once, and kFetches of all pages; as one ends, the next sent is the oldest waiting fetch of the
// page started last that has one. So a page that names a thousand sheets holds up no page opened
// after it, in its own view or another. A page's own fetch (`fetchNow`) is sent at once, waiting
// for no other. Fetches still waiting when their page is dropped are never sent; a completion runs
// on the main loop, as the loader's do, unless the page was dropped before its fetch was sent.
// Used on the main thread.
class PageFetches {
 public:
  static constexpr size_t kPageFetches = 6;
  static constexpr size_t kFetches = 8;

  // A page started now, sent before every page started earlier.
  static std::shared_ptr<PageFetches> start();
  ~PageFetches();
  PageFetches(const PageFetches&) = delete;
  PageFetches& operator=(const PageFetches&) = delete;

  // Queues the fetch; false (and the completion never runs) without a loader.
  bool fetch(const WebFetch& fetch, WebLoader::Completion completion);
  // Sends the fetch at once, beside those under way.
  bool fetchNow(const WebFetch& fetch, WebLoader::Completion completion);

  // The fetches of the page waiting to be sent, and those sent and not yet answered.
  size_t waiting() const;
  size_t underWay() const { return underWay_; }
  // The fetches of all pages under way.
  static size_t underWayInAll();

 private:
  struct Waiting;
  PageFetches();
  bool send(const WebFetch& fetch, WebLoader::Completion completion);
  static void sendNext();

  uint64_t order_ = 0;
  size_t underWay_ = 0;
  std::unique_ptr<Waiting> waiting_;
};

}  // namespace kit
