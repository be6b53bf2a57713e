/*
 * Runs a table screen with refresh, load-more, a no-network placeholder and a back-to-top button.
 * initWithShowBackButton must come before the view loads, since viewDidLoad attaches the header
 * and footer according to the flags it stores. The header calls loadData and the footer
 * loadMoreData; a load reports back through loadDataFinishWithHeader or loadDataFailWithHeader,
 * which tell the pager and stop the header's spinner. Scrolling passes through topButtonDecision
 * to showTopButton.
 */
#include "ui/VZTableBaseVC.h"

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
struct TableTopOffset {
  float value = 0;
};
// Returns a reference so that topButtonDecision can update the shared value in place. If one
// screen leaves it at 400, the next one compares its first offset with 400, not 0.
float& lastOffset() {
  return kit::Singleton<TableTopOffset>::get()->value;
}
}  // namespace

void VZTableBaseVC::initWithShowBackButton(bool isShowBackButton, bool showHeaderRefresh, bool showFooterRefresh) {
  // The flags are stored before the base call, so they are in place should that call lead to
  // viewDidLoad.
  isShowFooterRefresh_ = showFooterRefresh;
  isShowHeaderRefresh_ = showHeaderRefresh;
  VZBaseVC::initWithShowBackButton(isShowBackButton);
}

void VZTableBaseVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  auto v = view();
  double width = v->bounds().size.width;
  // From system version 7 the list takes the full screen height. Below that it starts at 44 and
  // gives up 44 + 49 points: a view 480 high leaves 387.
  kit::Rect frame = kit::Device::current().systemVersionNumber() >= 7
                        ? kit::Rect{0, 0, width, kit::Screen::main().bounds().size.height}
                        : kit::Rect{0, 44, width, v->bounds().size.height - 44 - 49};
  tableView_ = kit::make<kit::TableView>();
  tableView_->initWithFrame(frame, kit::TableViewStyle::Plain);
  // Set on each load of the view, so a value assigned earlier is overwritten.
  showTopBtn_ = true;
  tableView_->setBackgroundColor(kit::Color::clearColor());
  tableView_->setDelegate(self<VZTableBaseVC>());
  tableView_->setDataSource(self<VZTableBaseVC>());
  tableView_->setSectionHeaderHeight(0);
  tableView_->setSectionFooterHeight(0);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setScrollsToTop(true);
  tableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  v->addSubview(tableView_);
  tableView_->setSeparatorInset({});
  tableView_->setLayoutMargins({});
  auto weak = weakSelf<VZTableBaseVC>();
  // The callbacks capture a bare this, so they are wrapped with a weak reference to the screen.
  if (isShowHeaderRefresh_) header_ = lq::RefreshHeader::attachTo(tableView_, kit::guard(weak, [this] { loadData(); }));
  if (isShowFooterRefresh_) {
    footer_ = lq::RefreshFooter::attachTo(tableView_, kit::guard(weak, [this] { loadMoreData(); }));
  }
}

// Drops the views so that viewDidLoad can build new ones; the placeholder and the button are made
// again on their next request. The pager is left as it is.
void VZTableBaseVC::viewDidRelease() {
  VZBaseVC::viewDidRelease();
  tableView_.reset();
  header_.reset();
  footer_.reset();
  noNetView_.reset();
  toTopBtn_.reset();
}

void VZTableBaseVC::loadData() {
  VZBaseVC::loadData();
  if (noNetView_) noNetView_->removeFromSuperview();
  // An earlier refresh without further pages may have hidden the footer.
  if (footer_) footer_->setHidden(false);
}

void VZTableBaseVC::loadMoreData() {
  VZBaseVC::loadMoreData();
  if (noNetView_) noNetView_->removeFromSuperview();
  // When the network check fails, the footer's spinner is stopped here rather than left waiting
  // for an answer.
  if (!checkNetWork() && footer_) footer_->endRefreshing();
}

void VZTableBaseVC::benginLoadData() {
  if (noNetView_) noNetView_->removeFromSuperview();
  if (header_) header_->beginRefreshing();
}

void VZTableBaseVC::loadDataFinishWithHeader(bool isHeader, std::size_t dataCount) {
  // The pager must hear of the page first, because the hasMoreData checks below depend on it.
  pager_.pageArrived(isHeader, dataCount);
  if (isHeader) {
    if (header_) header_->endRefreshing();
    if (!footer_) return;
    if (!pager_.hasMoreData()) {
      footer_->setHidden(true);
    } else {
      footer_->setHidden(false);
      footer_->endRefreshing();
    }
    return;
  }
  if (header_) header_->endRefreshing();
  if (footer_) footer_->endRefreshing();
  if (!footer_) return;
  if (!pager_.hasMoreData()) {
    // After a refresh the exhausted footer is hidden; after a further page it stays and takes its
    // no-more-data state, set last so that the endRefreshing above cannot undo it.
    footer_->endRefreshingWithNoMoreData();
  } else {
    footer_->setHidden(false);
  }
}

void VZTableBaseVC::loadDataFailWithHeader(bool isHeader) {
  if (header_) header_->endRefreshing();
  pager_.pageFailed(isHeader, footer_.get());
}

std::shared_ptr<kit::View> VZTableBaseVC::noNetView() {
  // Made on first request and kept. Unlike toTopBtn, this does not add the view to the screen; the
  // caller does, and the load methods take it off again.
  if (!noNetView_) {
    noNetView_ = vzlist::makeNoNetView(view()->bounds().size.width, vzlist::PictureSource::ByName,
                                       kit::guard(weakSelf<VZTableBaseVC>(), [this] { benginLoadData(); }));
  }
  return noNetView_;
}

void VZTableBaseVC::setNoNetView(std::shared_ptr<kit::View> view) {
  noNetView_ = std::move(view);
}

std::shared_ptr<kit::Button> VZTableBaseVC::toTopBtn() {
  if (!toTopBtn_) {
    // An inset of 50 leaves the 41-point button 9 points from the edge: in a view 320 wide it
    // spans 270 to 311.
    double listHeight = tableView_ ? tableView_->frame().size.height : view()->bounds().size.height;
    toTopBtn_ =
        vzlist::makeToTopButton({view()->bounds().size.width - 50, listHeight - 50}, vzlist::PictureSource::ByName,
                                kit::guard(weakSelf<VZTableBaseVC>(), [this] { scrollToTop(); }));
    view()->addSubview(toTopBtn_);
  }
  return toTopBtn_;
}

void VZTableBaseVC::showTopButton(bool show) {
  // Tested before toTopBtn() is called, so a screen with the button turned off does not create it
  // here.
  if (!showTopBtn_) return;
  vzlist::showTopButton(toTopBtn(), show);
}

void VZTableBaseVC::scrollToTop() {
  // The target lies 64 points above the content's origin, which leaves that much room over the
  // first row.
  if (tableView_) tableView_->setContentOffset({0, -64}, true);
}

void VZTableBaseVC::scrollViewDidScroll(kit::ScrollView& scrollView) {
  // An empty result leaves the button alone, while false hides it. With a last offset of 200, y =
  // 195 decides nothing; y = 185 shows the button and becomes the new last offset.
  if (auto show = vzlist::topButtonDecision(static_cast<float>(scrollView.contentOffset().y), lastOffset())) {
    showTopButton(*show);
  }
}

float VZTableBaseVC::lastTopButtonOffset() {
  return lastOffset();
}

void VZTableBaseVC::setLastTopButtonOffsetForTests(float offset) {
  lastOffset() = offset;
}
