#pragma once

#include <cstdint>
#include <memory>

#include "kit/Forward.h"
#include "lq/Forward.h"

class VZFeedView;

// The owner's half of the feed paging protocol. The owner loads pages through its own service
// and hands them back to the view (didLoadDataFinish, didLoadMoreDataFinish or the failures).
class VZFeedViewDelegate {
 public:
  virtual ~VZFeedViewDelegate() = default;
  // The header started refreshing: send the first-page request.
  virtual void onFeedViewLoadData() {}
  // The footer started refreshing: send the next-page request.
  virtual void onFeedViewLoadMoreData() {}
  // An item was tapped outside multi-select mode on a non-empty list.
  virtual void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) {
    (void)feedView, (void)cell, (void)index;
  }
  // A post cell's author bar; a followed-album cell's bottom bar.
  virtual void onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) { (void)item; }
  virtual void onFeedViewAlbumBottomClick(const std::shared_ptr<kit::Object>& album) { (void)album; }
  virtual void collectionViewDidScroll(lq::WaterfallGridView& grid) { (void)grid; }
  virtual void collectionViewDidEndScroll(lq::WaterfallGridView& grid) { (void)grid; }
};
