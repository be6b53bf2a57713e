#include "ui/base/VZTableBaseVC.h"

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
struct TableTopOffset {
  float value = 0;
};
float& lastOffset() {
  return kit::Singleton<TableTopOffset>::get()->value;
}
}  // namespace

void VZTableBaseVC::initWithShowBackButton(bool isShowBackButton, bool showHeaderRefresh, bool showFooterRefresh) {
  isShowFooterRefresh_ = showFooterRefresh;
  isShowHeaderRefresh_ = showHeaderRefresh;
  VZBaseVC::initWithShowBackButton(isShowBackButton);
}

void VZTableBaseVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  auto v = view();
  double width = v->bounds().size.width;
  kit::Rect frame = kit::Device::current().systemVersionNumber() >= 7
                        ? kit::Rect{0, 0, width, kit::Screen::main().bounds().size.height}
                        : kit::Rect{0, 44, width, v->bounds().size.height - 44 - 49};
  tableView_ = vzlist::makeTable(*v, frame, kit::TableViewStyle::Plain, self<VZTableBaseVC>(), self<VZTableBaseVC>());
  showTopBtn_ = true;
  tableView_->setScrollsToTop(true);
  auto weak = weakSelf<VZTableBaseVC>();
  parts_.attachRefresh(tableView_, isShowHeaderRefresh_, isShowFooterRefresh_, kit::guard(weak, [this] { loadData(); }),
                       kit::guard(weak, [this] { loadMoreData(); }));
}

void VZTableBaseVC::viewDidRelease() {
  VZBaseVC::viewDidRelease();
  tableView_.reset();
  parts_.release();
}

void VZTableBaseVC::loadData() {
  VZBaseVC::loadData();
  parts_.removeNoNetView();
  if (parts_.footer) parts_.footer->setHidden(false);
}

void VZTableBaseVC::loadMoreData() {
  VZBaseVC::loadMoreData();
  parts_.removeNoNetView();
  if (!checkNetWork() && parts_.footer) parts_.footer->endRefreshing();
}

void VZTableBaseVC::benginLoadData() {
  parts_.beginLoad();
}

void VZTableBaseVC::loadDataFinishWithHeader(bool isHeader, std::size_t dataCount) {
  pager_.pageArrived(isHeader, dataCount);
  if (isHeader) {
    if (parts_.header) parts_.header->endRefreshing();
    if (!parts_.footer) return;
    if (!pager_.hasMoreData()) {
      parts_.footer->setHidden(true);
    } else {
      parts_.footer->setHidden(false);
      parts_.footer->endRefreshing();
    }
    return;
  }
  if (parts_.header) parts_.header->endRefreshing();
  if (parts_.footer) parts_.footer->endRefreshing();
  if (!parts_.footer) return;
  if (!pager_.hasMoreData()) {
    parts_.footer->endRefreshingWithNoMoreData();
  } else {
    parts_.footer->setHidden(false);
  }
}

void VZTableBaseVC::loadDataFailWithHeader(bool isHeader) {
  if (parts_.header) parts_.header->endRefreshing();
  pager_.pageFailed(isHeader, parts_.footer.get());
}

std::shared_ptr<kit::View> VZTableBaseVC::noNetView() {
  return parts_.noNetViewOf(view()->bounds().size.width, vzlist::PictureSource::ByName,
                            kit::guard(weakSelf<VZTableBaseVC>(), [this] { benginLoadData(); }));
}

void VZTableBaseVC::setNoNetView(std::shared_ptr<kit::View> view) {
  parts_.noNetView = std::move(view);
}

std::shared_ptr<kit::Button> VZTableBaseVC::toTopBtn() {
  if (!parts_.toTopBtn) {
    double listHeight = tableView_ ? tableView_->frame().size.height : view()->bounds().size.height;
    parts_.toTopBtn =
        vzlist::makeToTopButton({view()->bounds().size.width - 50, listHeight - 50}, vzlist::PictureSource::ByName,
                                kit::guard(weakSelf<VZTableBaseVC>(), [this] { scrollToTop(); }));
    view()->addSubview(parts_.toTopBtn);
  }
  return parts_.toTopBtn;
}

void VZTableBaseVC::showTopButton(bool show) {
  if (!showTopBtn_) return;
  vzlist::showTopButton(toTopBtn(), show);
}

void VZTableBaseVC::scrollToTop() {
  if (tableView_) tableView_->setContentOffset({0, -64}, true);
}

void VZTableBaseVC::scrollViewDidScroll(kit::ScrollView& scrollView) {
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
