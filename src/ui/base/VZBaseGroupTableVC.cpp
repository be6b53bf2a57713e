#include "ui/base/VZBaseGroupTableVC.h"

#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Singleton.h"
#include "kit/graphics/Color.h"
#include "kit/system/Device.h"
#include "kit/views/View.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "ui/base/VZListBaseParts.h"

namespace {
// The offset at which the back-to-top button last changed, one for the class.
struct GroupTableTopOffset {
  float value = 0;
};
float& lastOffset() {
  return kit::Singleton<GroupTableTopOffset>::get()->value;
}
}  // namespace

void VZBaseGroupTableVC::initWithShowBackButton(bool isShowBackButton, bool showHeaderRefresh, bool showFooterRefresh) {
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
  tableView_ = vzlist::makeTable(*v, frame, kit::TableViewStyle::Grouped, self<VZBaseGroupTableVC>(),
                                 self<VZBaseGroupTableVC>());
  showTopBtn_ = true;
  auto weak = weakSelf<VZBaseGroupTableVC>();
  parts_.attachRefresh(tableView_, isShowHeaderRefresh_, isShowFooterRefresh_, kit::guard(weak, [this] { loadData(); }),
                       kit::guard(weak, [this] { loadMoreData(); }));
}

void VZBaseGroupTableVC::viewDidRelease() {
  VZBaseVC::viewDidRelease();
  tableView_.reset();
  parts_.release();
}

void VZBaseGroupTableVC::loadData() {
  VZBaseVC::loadData();
  parts_.removeNoNetView();
  if (parts_.footer) parts_.footer->setHidden(false);
}

void VZBaseGroupTableVC::loadMoreData() {
  VZBaseVC::loadMoreData();
  parts_.removeNoNetView();
}

void VZBaseGroupTableVC::benginLoadData() {
  parts_.beginLoad();
}

void VZBaseGroupTableVC::loadDataFinishWithHeader(bool isHeader, std::size_t dataCount) {
  pager_.pageArrived(isHeader, dataCount);
  if (isHeader) {
    if (parts_.header) parts_.header->endRefreshing();
    if (!parts_.footer) return;
    parts_.footer->setHidden(!pager_.hasMoreData());
    return;
  }
  if (!parts_.footer) return;
  parts_.footer->endRefreshing();
  if (!pager_.hasMoreData()) parts_.footer->endRefreshingWithNoMoreData();
}

void VZBaseGroupTableVC::loadDataFailWithHeader(bool isHeader) {
  if (parts_.header) parts_.header->endRefreshing();
  pager_.pageFailed(isHeader, parts_.footer.get());
}

std::shared_ptr<kit::View> VZBaseGroupTableVC::noNetView() {
  return parts_.noNetViewOf(view()->bounds().size.width, vzlist::PictureSource::ByPath,
                            kit::guard(weakSelf<VZBaseGroupTableVC>(), [this] { benginLoadData(); }));
}

void VZBaseGroupTableVC::setNoNetView(std::shared_ptr<kit::View> view) {
  parts_.noNetView = std::move(view);
}

std::shared_ptr<kit::Button> VZBaseGroupTableVC::toTopBtn() {
  if (!parts_.toTopBtn) {
    double listHeight = tableView_ ? tableView_->frame().size.height : view()->bounds().size.height;
    parts_.toTopBtn =
        vzlist::makeToTopButton({view()->bounds().size.width - 50, listHeight - 50}, vzlist::PictureSource::ByPath,
                                kit::guard(weakSelf<VZBaseGroupTableVC>(), [this] { scrollToTop(); }));
    view()->addSubview(parts_.toTopBtn);
    view()->bringSubviewToFront(parts_.toTopBtn);
  }
  return parts_.toTopBtn;
}

void VZBaseGroupTableVC::showTopButton(bool show) {
  if (!showTopBtn_) return;
  vzlist::showTopButton(toTopBtn(), show);
}

void VZBaseGroupTableVC::scrollToTop() {
  double y = kit::Device::current().systemVersionNumber() >= 7 ? -74 : -54;
  if (tableView_) tableView_->setContentOffset({0, y}, true);
}

void VZBaseGroupTableVC::scrollViewDidScroll(kit::ScrollView& scrollView) {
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
