/*
 * Puts a grouped table on the page with optional pull-to-refresh and load-more, a no-network view
 * and a back-to-top button. The initializer records which refresh controls are wanted and
 * viewDidLoad attaches them, so it must run first. A pull calls loadData or loadMoreData; the
 * outcome is then reported to loadDataFinishWithHeader or loadDataFailWithHeader, which update
 * pager_ and stop the indicators. Scrolling decides when the button shows.
 */
#include "ui/VZBaseGroupTableVC.h"

#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Singleton.h"
#include "kit/graphics/Color.h"
#include "kit/system/Device.h"
#include "kit/views/View.h"
#include "lq/RefreshFooter.h"
#include "lq/RefreshHeader.h"
#include "ui/VZListBaseParts.h"

namespace {
// The offset at which the back-to-top button last changed, one for the class.
struct GroupTableTopOffset {
  float value = 0;
};
// The value is shared by every instance, so scrolling in one page affects the decision in the
// next.
float& lastOffset() {
  return kit::Singleton<GroupTableTopOffset>::get()->value;
}
}  // namespace

void VZBaseGroupTableVC::initWithShowBackButton(bool isShowBackButton, bool showHeaderRefresh, bool showFooterRefresh) {
  // The flags are stored before the base initializer runs, so whatever it sets off already sees
  // them.
  isShowFooterRefresh_ = showFooterRefresh;
  isShowHeaderRefresh_ = showHeaderRefresh;
  VZBaseVC::initWithShowBackButton(isShowBackButton);
}

void VZBaseGroupTableVC::initWithNibName(const std::string& nibName, const std::string& bundle) {
  VZBaseVC::initWithNibName(nibName, bundle);
}

void VZBaseGroupTableVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  auto v = view();
  double width = v->bounds().size.width;
  kit::Rect frame =
      kit::Device::current().systemVersionNumber() >= 7
          ? kit::Rect{0, 0, kit::Screen::main().bounds().size.width, kit::Screen::main().bounds().size.height}
          : kit::Rect{0, 44, width, v->bounds().size.height - 49};
  tableView_ = kit::make<kit::TableView>();
  tableView_->initWithFrame(frame, kit::TableViewStyle::Grouped);
  showTopBtn_ = true;
  tableView_->setBackgroundColor(kit::Color::clearColor());
  tableView_->setDelegate(self<VZBaseGroupTableVC>());
  tableView_->setDataSource(self<VZBaseGroupTableVC>());
  // Grouped tables otherwise leave default spacing around their sections.
  tableView_->setSectionHeaderHeight(0);
  tableView_->setSectionFooterHeight(0);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  v->addSubview(tableView_);
  tableView_->setSeparatorInset({});
  tableView_->setLayoutMargins({});
  auto weak = weakSelf<VZBaseGroupTableVC>();
  // Controls that were not asked for stay null, which is why header_ and footer_ are checked
  // wherever they are used.
  if (isShowHeaderRefresh_) header_ = lq::RefreshHeader::attachTo(tableView_, kit::guard(weak, [this] { loadData(); }));
  if (isShowFooterRefresh_) {
    footer_ = lq::RefreshFooter::attachTo(tableView_, kit::guard(weak, [this] { loadMoreData(); }));
  }
}

// Clearing the two lazily made views as well lets their getters build new ones for the next view,
// not return ones attached to the old.
void VZBaseGroupTableVC::viewDidRelease() {
  VZBaseVC::viewDidRelease();
  tableView_.reset();
  header_.reset();
  footer_.reset();
  noNetView_.reset();
  toTopBtn_.reset();
}

void VZBaseGroupTableVC::loadData() {
  VZBaseVC::loadData();
  if (noNetView_) noNetView_->removeFromSuperview();
  // A refresh may bring more pages, so a footer hidden by an earlier last page is shown again.
  if (footer_) footer_->setHidden(false);
}

void VZBaseGroupTableVC::loadMoreData() {
  VZBaseVC::loadMoreData();
  if (noNetView_) noNetView_->removeFromSuperview();
}

void VZBaseGroupTableVC::benginLoadData() {
  if (noNetView_) noNetView_->removeFromSuperview();
  if (header_) header_->beginRefreshing();
}

// The pager is told first, because hasMoreData is asked afterwards. After a refresh the footer is
// hidden if there is no more; after a further page it stays visible.
void VZBaseGroupTableVC::loadDataFinishWithHeader(bool isHeader, std::size_t dataCount) {
  pager_.pageArrived(isHeader, dataCount);
  if (isHeader) {
    if (header_) header_->endRefreshing();
    if (!footer_) return;
    footer_->setHidden(!pager_.hasMoreData());
    return;
  }
  if (!footer_) return;
  footer_->endRefreshing();
  // Comes after endRefreshing, so that the no-more-data state is the last one set.
  if (!pager_.hasMoreData()) footer_->endRefreshingWithNoMoreData();
}

// Ends the header's refresh for either kind of failure and leaves the footer to the pager, which
// gets null when there is none.
void VZBaseGroupTableVC::loadDataFailWithHeader(bool isHeader) {
  if (header_) header_->endRefreshing();
  pager_.pageFailed(isHeader, footer_.get());
}

std::shared_ptr<kit::View> VZBaseGroupTableVC::noNetView() {
  if (!noNetView_) {
    noNetView_ = vzlist::makeNoNetView(view()->bounds().size.width, vzlist::PictureSource::ByPath,
                                       kit::guard(weakSelf<VZBaseGroupTableVC>(), [this] { benginLoadData(); }));
  }
  return noNetView_;
}

// Passing null makes the getter build the default view again on its next call.
void VZBaseGroupTableVC::setNoNetView(std::shared_ptr<kit::View> view) {
  noNetView_ = std::move(view);
}

// Made on first use and placed 50 in from the right and from the table's bottom: 270, 430 for a
// 320 by 480 table.
std::shared_ptr<kit::Button> VZBaseGroupTableVC::toTopBtn() {
  if (!toTopBtn_) {
    double listHeight = tableView_ ? tableView_->frame().size.height : view()->bounds().size.height;
    toTopBtn_ =
        vzlist::makeToTopButton({view()->bounds().size.width - 50, listHeight - 50}, vzlist::PictureSource::ByPath,
                                kit::guard(weakSelf<VZBaseGroupTableVC>(), [this] { scrollToTop(); }));
    view()->addSubview(toTopBtn_);
    view()->bringSubviewToFront(toTopBtn_);
  }
  return toTopBtn_;
}

void VZBaseGroupTableVC::showTopButton(bool show) {
  // Checked before toTopBtn is called, so a page that turns the button off does not create it.
  if (!showTopBtn_) return;
  vzlist::showTopButton(toTopBtn(), show);
}

void VZBaseGroupTableVC::scrollToTop() {
  double y = kit::Device::current().systemVersionNumber() >= 7 ? -74 : -54;
  if (tableView_) tableView_->setContentOffset({0, y}, true);
}

void VZBaseGroupTableVC::scrollViewDidScroll(kit::ScrollView& scrollView) {
  // An empty answer means no change, so the button is left alone on that scroll step.
  if (auto show = vzlist::topButtonDecision(static_cast<float>(scrollView.contentOffset().y), lastOffset())) {
    showTopButton(*show);
  }
}

float VZBaseGroupTableVC::lastTopButtonOffset() {
  return lastOffset();
}

void VZBaseGroupTableVC::setLastTopButtonOffsetForTests(float offset) {
  lastOffset() = offset;
}
