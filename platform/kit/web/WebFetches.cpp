#include "kit/web/WebFetches.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace kit {

struct PageFetches::Waiting {
  std::deque<std::pair<WebFetch, WebLoader::Completion>> fetches;
};

namespace {

// The live pages, oldest first (the main thread's).
std::vector<PageFetches*>& pages() {
  static std::vector<PageFetches*> live;
  return live;
}
uint64_t gOrder = 0;
size_t gUnderWay = 0;
// The loader the fetches under way were sent through: a loader put in its place answers none of
// them (the tests install one for each case), so the counting starts again with the new one.
const WebLoader* gLoader = nullptr;
uint64_t gGeneration = 0;
bool gSending = false, gSendAgain = false;

}  // namespace

PageFetches::PageFetches() : order_(++gOrder), waiting_(std::make_unique<Waiting>()) {}

std::shared_ptr<PageFetches> PageFetches::start() {
  std::shared_ptr<PageFetches> page(new PageFetches());
  pages().push_back(page.get());
  return page;
}

PageFetches::~PageFetches() {
  auto& live = pages();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Its fetches under way still count until they are answered; the waiting ones are never sent.
}

size_t PageFetches::waiting() const {
  return waiting_->fetches.size();
}

size_t PageFetches::underWayInAll() {
  return gUnderWay;
}

bool PageFetches::fetch(const WebFetch& fetch, WebLoader::Completion completion) {
  if (!WebLoader::shared()) return false;
  waiting_->fetches.emplace_back(fetch, std::move(completion));
  sendNext();
  return true;
}

bool PageFetches::fetchNow(const WebFetch& fetch, WebLoader::Completion completion) {
  return send(fetch, std::move(completion));
}

bool PageFetches::send(const WebFetch& fetch, WebLoader::Completion completion) {
  auto loader = WebLoader::shared();
  if (!loader) return false;
  if (loader.get() != gLoader) {
    gLoader = loader.get();
    ++gGeneration;
    gUnderWay = 0;
    for (auto* page : pages()) page->underWay_ = 0;
  }
  ++gUnderWay;
  ++underWay_;
  // The page is found again by its place in the order when the answer comes: it may be gone.
  const uint64_t order = order_, generation = gGeneration;
  loader->fetch(fetch, [order, generation, completion = std::move(completion)](const WebFetchResult& result) {
    if (generation == gGeneration) {
      if (gUnderWay > 0) --gUnderWay;
      for (auto* page : pages())
        if (page->order_ == order && page->underWay_ > 0) --page->underWay_;
    }
    if (completion) completion(result);
    sendNext();
  });
  return true;
}

void PageFetches::sendNext() {
  if (gSending) {
    gSendAgain = true;
    return;
  }
  gSending = true;
  do {
    gSendAgain = false;
    while (WebLoader::shared()) {
      if (WebLoader::shared().get() == gLoader && gUnderWay >= kFetches) break;
      // The page started last with a fetch waiting and room for it.
      PageFetches* next = nullptr;
      const auto& live = pages();
      for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (!(*it)->waiting_->fetches.empty() && (*it)->underWay_ < kPageFetches) {
          next = *it;
          break;
        }
      if (!next) break;
      auto [fetch, completion] = std::move(next->waiting_->fetches.front());
      next->waiting_->fetches.pop_front();
      // An answer given at once may drop the page: it is not touched after this.
      next->send(fetch, std::move(completion));
    }
  } while (gSendAgain);
  gSending = false;
}

}  // namespace kit
