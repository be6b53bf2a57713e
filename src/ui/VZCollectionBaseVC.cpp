/*
 * Puts a flow-layout collection on the page with optional refresh controls, a no-network view and
 * a back-to-top button. The initializer's flags decide what viewDidLoad attaches, so it must run
 * first. Pulling the header or footer calls loadData or loadMoreData, and the result comes back
 * through loadDataFinishWithHeader or loadDataFailWithHeader, where pager_ settles whether the
 * footer stays. Scroll offsets are compared with one value shared by all instances to show or hide
 * the button.
 */
#include "ui/VZCollectionBaseVC.h"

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
struct CollectionTopOffset {
  float value = 0;
};
// The singleton is keyed by its own struct type, so this value is separate from those kept under
// other types.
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
  // From system 7 the view covers the full screen height and relies on the inset set below;
  // earlier it starts at 44 and is 44 shorter.
  kit::Rect frame = isSystem7OrLater() ? kit::Rect{0, 0, width, kit::Screen::main().bounds().size.height}
                                       : kit::Rect{0, 44, width, v->bounds().size.height - 44};
  // The layout has to exist first, since the collection view is initialized with it.
  colletionLayout_ = kit::make<kit::CollectionViewFlowLayout>();
  collectionView_ = kit::make<kit::CollectionView>();
  collectionView_->initWithFrame(frame, colletionLayout_);
  showTopBtn_ = true;
  collectionView_->setBackgroundColor(kit::Color::clearColor());
  collectionView_->setDelegate(self<VZCollectionBaseVC>());
  collectionView_->setDataSource(self<VZCollectionBaseVC>());
  collectionView_->setShowsVerticalScrollIndicator(false);
  collectionView_->setScrollsToTop(true);
  // Lets the view be pulled even when its content is shorter than the screen, which
  // pull-to-refresh needs.
  collectionView_->setAlwaysBounceVertical(true);
  collectionView_->setContentSize({kit::Screen::main().bounds().size.width, frame.size.height});
  // Keeps the first row 64 points down while content can still scroll through that space.
  // scrollToTop uses the matching offset of -64.
  if (isSystem7OrLater()) collectionView_->setContentInset({64, 0, 0, 0});
  v->addSubview(collectionView_);
  auto weak = weakSelf<VZCollectionBaseVC>();
  if (isShowHeaderRefresh_) {
    header_ = lq::RefreshHeader::attachTo(collectionView_, kit::guard(weak, [this] { loadData(); }));
  }
  if (isShowFooterRefresh_) {
    footer_ = lq::RefreshFooter::attachTo(collectionView_, kit::guard(weak, [this] { loadMoreData(); }));
  }
}

// Dropping the button and the no-network view too makes their getters build new ones when the view
// is loaded again.
void VZCollectionBaseVC::viewDidRelease() {
  VZBaseVC::viewDidRelease();
  collectionView_.reset();
  colletionLayout_.reset();
  header_.reset();
  footer_.reset();
  noNetView_.reset();
  toTopBtn_.reset();
}

void VZCollectionBaseVC::loadData() {
  VZBaseVC::loadData();
  if (noNetView_) noNetView_->removeFromSuperview();
  // Undoes the hiding done when an earlier load reached the last page.
  if (footer_) footer_->setHidden(false);
}

void VZCollectionBaseVC::loadMoreData() {
  VZBaseVC::loadMoreData();
  if (noNetView_) noNetView_->removeFromSuperview();
  // With no network the footer's indicator is stopped here, not left waiting for a page.
  if (!checkNetWork() && footer_) footer_->endRefreshing();
}

void VZCollectionBaseVC::benginLoadData() {
  if (noNetView_) noNetView_->removeFromSuperview();
  if (header_) header_->beginRefreshing();
}

// The pager is updated before hasMoreData is asked. The control that started the load is stopped,
// and then the footer is hidden if nothing is left, whether this was a refresh or a further page.
void VZCollectionBaseVC::loadDataFinishWithHeader(bool isHeader, std::size_t dataCount) {
  pager_.pageArrived(isHeader, dataCount);
  if (isHeader) {
    if (header_) header_->endRefreshing();
  } else if (footer_) {
    footer_->endRefreshing();
  }
  if (footer_ && !pager_.hasMoreData()) footer_->setHidden(true);
}

// The header is stopped for a failed refresh alone; a failed further page is left to the pager,
// which is handed the footer or null.
void VZCollectionBaseVC::loadDataFailWithHeader(bool isHeader) {
  if (isHeader && header_) header_->endRefreshing();
  pager_.pageFailed(isHeader, footer_.get());
}

std::shared_ptr<kit::View> VZCollectionBaseVC::noNetView() {
  // Built on first request and then reused; its callback starts a refresh through the header,
  // which does nothing if the page has none.
  if (!noNetView_) {
    noNetView_ = vzlist::makeNoNetView(view()->bounds().size.width, vzlist::PictureSource::ByPath,
                                       kit::guard(weakSelf<VZCollectionBaseVC>(), [this] { benginLoadData(); }));
  }
  return noNetView_;
}

// A null view makes the getter fall back to building the default one.
void VZCollectionBaseVC::setNoNetView(std::shared_ptr<kit::View> view) {
  noNetView_ = std::move(view);
}

// Created on first use, 50 in from the right and 99 above the list's bottom: a list 568 high puts
// it at 469.
std::shared_ptr<kit::Button> VZCollectionBaseVC::toTopBtn() {
  if (!toTopBtn_) {
    double listHeight = collectionView_ ? collectionView_->frame().size.height : view()->bounds().size.height;
    toTopBtn_ =
        vzlist::makeToTopButton({view()->bounds().size.width - 50, listHeight - 50 - 49}, vzlist::PictureSource::ByPath,
                                kit::guard(weakSelf<VZCollectionBaseVC>(), [this] { scrollToTop(); }));
    view()->addSubview(toTopBtn_);
  }
  return toTopBtn_;
}

void VZCollectionBaseVC::showTopButton(bool show) {
  // Returning before toTopBtn is called keeps a page without the button from creating one.
  if (!showTopBtn_) return;
  vzlist::showTopButton(toTopBtn(), show);
}

void VZCollectionBaseVC::scrollToTop() {
  if (collectionView_) collectionView_->setContentOffset({0, -64}, true);
}

void VZCollectionBaseVC::scrollViewDidScroll(kit::ScrollView& scrollView) {
  // The offset is narrowed to float to match the stored value. An empty answer leaves the button
  // as it is.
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
