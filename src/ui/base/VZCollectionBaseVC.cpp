#include "ui/base/VZCollectionBaseVC.h"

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
struct CollectionTopOffset {
  float value = 0;
};
float& lastOffset() {
  return kit::Singleton<CollectionTopOffset>::get()->value;
}
bool isSystem7OrLater() {
  return kit::Device::current().systemVersionNumber() >= 7;
}
}  // namespace

void VZCollectionBaseVC::initWithShowBackButton(bool isShowBackButton, bool showHeaderRefresh, bool showFooterRefresh) {
  isShowFooterRefresh_ = showFooterRefresh;
  isShowHeaderRefresh_ = showHeaderRefresh;
  VZBaseVC::initWithShowBackButton(isShowBackButton);
}

void VZCollectionBaseVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  auto v = view();
  double width = v->bounds().size.width;
  kit::Rect frame = isSystem7OrLater() ? kit::Rect{0, 0, width, kit::Screen::main().bounds().size.height}
                                       : kit::Rect{0, 44, width, v->bounds().size.height - 44};
  colletionLayout_ = kit::make<kit::CollectionViewFlowLayout>();
  collectionView_ = kit::make<kit::CollectionView>();
  collectionView_->initWithFrame(frame, colletionLayout_);
  showTopBtn_ = true;
  collectionView_->setBackgroundColor(kit::Color::clearColor());
  collectionView_->setDelegate(self<VZCollectionBaseVC>());
  collectionView_->setDataSource(self<VZCollectionBaseVC>());
  collectionView_->setShowsVerticalScrollIndicator(false);
  collectionView_->setScrollsToTop(true);
  collectionView_->setAlwaysBounceVertical(true);
  collectionView_->setContentSize({kit::Screen::main().bounds().size.width, frame.size.height});
  if (isSystem7OrLater()) collectionView_->setContentInset({64, 0, 0, 0});
  v->addSubview(collectionView_);
  auto weak = weakSelf<VZCollectionBaseVC>();
  parts_.attachRefresh(collectionView_, isShowHeaderRefresh_, isShowFooterRefresh_,
                       kit::guard(weak, [this] { loadData(); }), kit::guard(weak, [this] { loadMoreData(); }));
}

void VZCollectionBaseVC::viewDidRelease() {
  VZBaseVC::viewDidRelease();
  collectionView_.reset();
  colletionLayout_.reset();
  parts_.release();
}

void VZCollectionBaseVC::loadData() {
  VZBaseVC::loadData();
  parts_.removeNoNetView();
  if (parts_.footer) parts_.footer->setHidden(false);
}

void VZCollectionBaseVC::loadMoreData() {
  VZBaseVC::loadMoreData();
  parts_.removeNoNetView();
  if (!checkNetWork() && parts_.footer) parts_.footer->endRefreshing();
}

void VZCollectionBaseVC::benginLoadData() {
  parts_.beginLoad();
}

void VZCollectionBaseVC::loadDataFinishWithHeader(bool isHeader, std::size_t dataCount) {
  pager_.pageArrived(isHeader, dataCount);
  if (isHeader) {
    if (parts_.header) parts_.header->endRefreshing();
  } else if (parts_.footer) {
    parts_.footer->endRefreshing();
  }
  if (parts_.footer && !pager_.hasMoreData()) parts_.footer->setHidden(true);
}

void VZCollectionBaseVC::loadDataFailWithHeader(bool isHeader) {
  if (isHeader && parts_.header) parts_.header->endRefreshing();
  pager_.pageFailed(isHeader, parts_.footer.get());
}

std::shared_ptr<kit::View> VZCollectionBaseVC::noNetView() {
  return parts_.noNetViewOf(view()->bounds().size.width, vzlist::PictureSource::ByPath,
                            kit::guard(weakSelf<VZCollectionBaseVC>(), [this] { benginLoadData(); }));
}

void VZCollectionBaseVC::setNoNetView(std::shared_ptr<kit::View> view) {
  parts_.noNetView = std::move(view);
}

std::shared_ptr<kit::Button> VZCollectionBaseVC::toTopBtn() {
  if (!parts_.toTopBtn) {
    double listHeight = collectionView_ ? collectionView_->frame().size.height : view()->bounds().size.height;
    parts_.toTopBtn =
        vzlist::makeToTopButton({view()->bounds().size.width - 50, listHeight - 50 - 49}, vzlist::PictureSource::ByPath,
                                kit::guard(weakSelf<VZCollectionBaseVC>(), [this] { scrollToTop(); }));
    view()->addSubview(parts_.toTopBtn);
  }
  return parts_.toTopBtn;
}

void VZCollectionBaseVC::showTopButton(bool show) {
  if (!showTopBtn_) return;
  vzlist::showTopButton(toTopBtn(), show);
}

void VZCollectionBaseVC::scrollToTop() {
  if (collectionView_) collectionView_->setContentOffset({0, -64}, true);
}

void VZCollectionBaseVC::scrollViewDidScroll(kit::ScrollView& scrollView) {
  if (auto show = vzlist::topButtonDecision(static_cast<float>(scrollView.contentOffset().y), lastOffset())) {
    showTopButton(*show);
  }
}

float VZCollectionBaseVC::lastTopButtonOffset() {
  return lastOffset();
}

void VZCollectionBaseVC::setLastTopButtonOffsetForTests(float offset) {
  lastOffset() = offset;
}
