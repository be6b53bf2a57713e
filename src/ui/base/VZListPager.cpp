/*
 * Moves the page counter as a list's loads start over, arrive or fail.
 */
#include "ui/base/VZListPager.h"

#include "lq/views/RefreshFooter.h"

namespace vzlist {

void Pager::setFirstPage(int64_t first) {
  first_ = first;
  // One before the first page: with first 0 it is -1, so page_ + 1 asks for 0.
  page_ = first - 1;
  hasMore_ = true;
}

void Pager::pageArrived(bool isHeader, std::size_t count) {
  page_ = isHeader ? first_ : page_ + 1;
  hasMore_ = count > 0;
}

void Pager::pageFailed(bool isHeader, lq::RefreshFooter* footer) const {
  if (footer && !isHeader && footer->isRefreshing()) footer->endRefreshing();
}

}  // namespace vzlist
