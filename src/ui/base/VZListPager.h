#pragma once

#include <cstddef>
#include <cstdint>

#include "lq/Forward.h"

namespace vzlist {

// The page counter of a list, kept by the list bases (VZTableBaseVC, VZBaseGroupTableVC,
// VZCollectionBaseVC) for the screens that derive from them. The rules:
// - the counter moves forward only when its page arrived: a refresh asks for the first page, a
//   load-more for the page after the last one that arrived;
// - a failed page leaves the counter where it was, and the footer ready to try the same page again;
// - "no more data" only for an empty page that arrived; a first page that arrives starts over.
class Pager {
 public:
  explicit Pager(int64_t firstPage = 1) : first_(firstPage), page_(firstPage - 1) {}

  // The number of the first page (the service's lists count from 1 or from 0); set before a load.
  int64_t firstPage() const { return first_; }
  void setFirstPage(int64_t first);

  // The page a load asks for: the first page for a refresh (`isHeader`), otherwise the page after
  // the last one that arrived.
  int64_t pageToLoad(bool isHeader) const { return isHeader ? first_ : page_ + 1; }
  // The last page that arrived (firstPage() - 1 before any).
  int64_t page() const { return page_; }
  // False once an empty page arrived, until the next first page arrives with items.
  bool hasMoreData() const { return hasMore_; }

  // A page arrived with `count` items: the counter moves to it.
  void pageArrived(bool isHeader, std::size_t count);
  // A page failed: the counter stays; a refreshing footer ends without "no more data", so the
  // same next page can be asked for again.
  void pageFailed(bool isHeader, lq::RefreshFooter* footer) const;

 private:
  int64_t first_;
  int64_t page_;
  bool hasMore_ = true;
};

}  // namespace vzlist
