/*
 * Runs the loading cycle of a list screen and its back-to-top button, whatever kind of list the
 * subclass provides. The refresh controls call loadData or loadMoreData, and the outcome comes
 * back through loadDataFinishWithHeader or loadDataFailWithHeader, which update the pager and end
 * the controls. Subclasses supply the list, its style and the last offset through hooks, and call
 * attachRefresh once their list exists.
 */
#include "ui/base/VZListBaseVC.h"

#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/View.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"

void VZListBaseVC::initWithShowBackButton(bool isShowBackButton, bool showHeaderRefresh, bool showFooterRefresh) {
  // attachRefresh reads both flags, so they must be set before it runs; changing them afterwards
  // attaches or removes nothing.
  isShowFooterRefresh_ = showFooterRefresh;
  isShowHeaderRefresh_ = showHeaderRefresh;
  VZBaseVC::initWithShowBackButton(isShowBackButton);
}

void VZListBaseVC::attachRefresh(const std::shared_ptr<kit::ScrollView>& list) {
  // Until this is set, showTopButton does nothing, so scrolling cannot create the button before
  // the list is attached.
  showTopBtn_ = true;
  // The screen owns the controls through parts_, so callbacks holding it strongly would form a
  // cycle and keep it alive.
  auto weak = weakSelf<VZListBaseVC>();
  parts_.attachRefresh(list, isShowHeaderRefresh_, isShowFooterRefresh_, kit::guard(weak, [this] { loadData(); }),
                       kit::guard(weak, [this] { loadMoreData(); }));
}

void VZListBaseVC::viewDidRelease() {
  VZBaseVC::viewDidRelease();
  parts_.release();
}

void VZListBaseVC::loadData() {
  VZBaseVC::loadData();
  parts_.removeNoNetView();
  // A load that ended with no more data may have hidden the footer; starting again from the first
  // page brings it back.
  if (parts_.footer) parts_.footer->setHidden(false);
}

void VZListBaseVC::loadMoreData() {
  VZBaseVC::loadMoreData();
  parts_.removeNoNetView();
  if (listStyle().offlineLoadMoreEndsFooter && !checkNetWork() && parts_.footer) parts_.footer->endRefreshing();
}

void VZListBaseVC::benginLoadData() {
  parts_.beginLoad();
}

void VZListBaseVC::loadDataFinishWithHeader(bool isHeader, std::size_t dataCount) {
  // The pager must take in the page first, because ending the refresh may ask it whether more data
  // is left.
  pager_.pageArrived(isHeader, dataCount);
  endRefreshAfterPage(isHeader);
}

bool VZListBaseVC::checkNetWorkForFirstPage() {
  if (checkNetWork()) return true;
  showNoNetTip();
  // No request will follow to end the header, so it is ended here; otherwise it would go on
  // refreshing.
  if (parts_.header) parts_.header->endRefreshing();
  return false;
}

void VZListBaseVC::loadDataFailWithHeader(bool isHeader) {
  // A failed next page leaves the header alone unless the style asks for it to end; the pager is
  // handed the footer, which may be null.
  if ((isHeader || listStyle().failedNextPageEndsHeader) && parts_.header) parts_.header->endRefreshing();
  pager_.pageFailed(isHeader, parts_.footer.get());
}

std::shared_ptr<kit::View> VZListBaseVC::noNetView() {
  return parts_.noNetViewOf(view()->bounds().size.width, listStyle().pictures,
                            kit::guard(weakSelf<VZListBaseVC>(), [this] { benginLoadData(); }));
}

void VZListBaseVC::setNoNetView(std::shared_ptr<kit::View> view) {
  parts_.noNetView = std::move(view);
}

std::shared_ptr<kit::Button> VZListBaseVC::toTopBtn() {
  if (!parts_.toTopBtn) {
    const ListStyle style = listStyle();
    const kit::ScrollView* shown = list();
    // The place is worked out once, when the button is made: in a view 375 wide it sits at x 325,
    // leaving 9 to the right of its 41. Later frame changes do not move it.
    double listHeight = shown ? shown->frame().size.height : view()->bounds().size.height;
    parts_.toTopBtn =
        vzlist::makeToTopButton({view()->bounds().size.width - 50, listHeight - style.topButtonRise}, style.pictures,
                                kit::guard(weakSelf<VZListBaseVC>(), [this] { scrollToTop(); }));
    view()->addSubview(parts_.toTopBtn);
    if (style.topButtonToFront) view()->bringSubviewToFront(parts_.toTopBtn);
  }
  return parts_.toTopBtn;
}

void VZListBaseVC::showTopButton(bool show) {
  if (!showTopBtn_) return;
  // Even a request to hide creates the button if there is none yet; it starts out hidden.
  vzlist::showTopButton(toTopBtn(), show);
}

void VZListBaseVC::scrollToTop() {
  if (auto* shown = list()) shown->setContentOffset({0, listStyle().topOffset}, true);
}

void VZListBaseVC::listDidScroll(kit::ScrollView& scrollView) {
  // The decision updates the last offset through the reference, and an empty result leaves the
  // button as it is.
  if (auto show = vzlist::topButtonDecision(static_cast<float>(scrollView.contentOffset().y), lastTopOffset())) {
    showTopButton(*show);
  }
}
