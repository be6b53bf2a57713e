/*
 * Builds a grouped table over the screen and hands it to the shared list behaviour, which it tunes
 * through listStyle and endRefreshAfterPage. The table is made after the base's set-up and dropped
 * when the view is released, so a reloaded view gets a new one.
 */
#include "ui/base/VZBaseGroupTableVC.h"

#include "foundation/values/VZSystemVersion.h"
#include "kit/system/Device.h"
#include "kit/views/View.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"

void VZBaseGroupTableVC::initWithNibName(const std::string& nibName, const std::string& bundle) {
  VZBaseVC::initWithNibName(nibName, bundle);
}

void VZBaseGroupTableVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  auto v = view();
  double width = v->bounds().size.width;
  // From system 7 the table fills the screen; before that it starts 44 points down and is 49
  // shorter than the view, so a 460-point view gives a table from 44 to 455.
  kit::Rect frame = vzsystem::isSystem7OrLater() ? kit::Rect{0, 0, kit::Screen::main().bounds().size.width,
                                                             kit::Screen::main().bounds().size.height}
                                                 : kit::Rect{0, 44, width, v->bounds().size.height - 49};
  tableView_ = vzlist::makeTable(*v, frame, kit::TableViewStyle::Grouped, self<VZBaseGroupTableVC>(),
                                 self<VZBaseGroupTableVC>());
  attachRefresh(tableView_);
}

void VZBaseGroupTableVC::viewDidRelease() {
  VZListBaseVC::viewDidRelease();
  tableView_.reset();
}

VZListBaseVC::ListStyle VZBaseGroupTableVC::listStyle() const {
  ListStyle style;
  style.pictures = vzlist::PictureSource::ByPath;
  style.topButtonToFront = true;
  style.topOffset = vzsystem::isSystem7OrLater() ? -74 : -54;
  style.offlineLoadMoreEndsFooter = false;
  return style;
}

void VZBaseGroupTableVC::endRefreshAfterPage(bool isHeader) {
  const auto& footer = this->footer();
  if (isHeader) {
    if (header()) header()->endRefreshing();
    if (footer) footer->setHidden(!pager().hasMoreData());
    return;
  }
  if (!footer) return;
  // The order matters: the plain end comes first, so that the no-more-data state is the one left
  // standing.
  footer->endRefreshing();
  if (!pager().hasMoreData()) footer->endRefreshingWithNoMoreData();
}
