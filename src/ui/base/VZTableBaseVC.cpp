/*
 * Builds the table, attaches the refresh controls to it and ends them after a page. The table must
 * exist before attachRefresh gets it, and endRefreshAfterPage counts on the pager having moved,
 * since hasMoreData() picks the footer's state.
 */
#include "ui/base/VZTableBaseVC.h"

#include "foundation/values/VZSystemVersion.h"
#include "kit/system/Device.h"
#include "kit/views/View.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"

void VZTableBaseVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  auto v = view();
  double width = v->bounds().size.width;
  // Before system 7 the table starts 44 down and leaves 49 free below: a view 480 high gives 480 -
  // 44 - 49 = 387.
  kit::Rect frame = vzsystem::isSystem7OrLater() ? kit::Rect{0, 0, width, kit::Screen::main().bounds().size.height}
                                                 : kit::Rect{0, 44, width, v->bounds().size.height - 44 - 49};
  tableView_ = vzlist::makeTable(*v, frame, kit::TableViewStyle::Plain, self<VZTableBaseVC>(), self<VZTableBaseVC>());
  tableView_->setScrollsToTop(true);
  attachRefresh(tableView_);
}

void VZTableBaseVC::viewDidRelease() {
  VZListBaseVC::viewDidRelease();
  tableView_.reset();
}

void VZTableBaseVC::endRefreshAfterPage(bool isHeader) {
  const auto& header = this->header();
  const auto& footer = this->footer();
  if (isHeader) {
    if (header) header->endRefreshing();
    if (!footer) return;
    if (!pager().hasMoreData()) {
      // An empty first page hides the footer altogether; the next page that brings items shows it
      // again.
      footer->setHidden(true);
    } else {
      footer->setHidden(false);
      footer->endRefreshing();
    }
    return;
  }
  if (header) header->endRefreshing();
  if (!footer) return;
  footer->endRefreshing();
  if (!pager().hasMoreData()) {
    // Comes after endRefreshing, so that "no more data" is the state the footer is left in.
    footer->endRefreshingWithNoMoreData();
  } else {
    footer->setHidden(false);
  }
}
