/*
 * Builds the collection view of a list screen and supplies the list behaviour that differs for it.
 * The layout and the view are made first and the refresh controls attached last, because they need
 * the finished view. When the screen's view is released, both references go too, and the next
 * viewDidLoad makes fresh ones.
 */
#include "ui/base/VZCollectionBaseVC.h"

#include "foundation/values/VZSystemVersion.h"
#include "kit/graphics/Color.h"
#include "kit/system/Device.h"
#include "kit/views/View.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"

void VZCollectionBaseVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  auto v = view();
  double width = v->bounds().size.width;
  // From system 7 on the list fills the screen height and the inset of 64 below lowers its
  // content; earlier, a view 460 high gives a list at y 44, 416 high.
  kit::Rect frame = vzsystem::isSystem7OrLater() ? kit::Rect{0, 0, width, kit::Screen::main().bounds().size.height}
                                                 : kit::Rect{0, 44, width, v->bounds().size.height - 44};
  colletionLayout_ = kit::make<kit::CollectionViewFlowLayout>();
  collectionView_ = kit::make<kit::CollectionView>();
  collectionView_->initWithFrame(frame, colletionLayout_);
  collectionView_->setBackgroundColor(kit::Color::clearColor());
  collectionView_->setDelegate(self<VZCollectionBaseVC>());
  collectionView_->setDataSource(self<VZCollectionBaseVC>());
  collectionView_->setShowsVerticalScrollIndicator(false);
  collectionView_->setScrollsToTop(true);
  collectionView_->setAlwaysBounceVertical(true);
  collectionView_->setContentSize({kit::Screen::main().bounds().size.width, frame.size.height});
  if (vzsystem::isSystem7OrLater()) collectionView_->setContentInset({64, 0, 0, 0});
  v->addSubview(collectionView_);
  attachRefresh(collectionView_);
}

void VZCollectionBaseVC::viewDidRelease() {
  VZListBaseVC::viewDidRelease();
  collectionView_.reset();
  colletionLayout_.reset();
}

VZListBaseVC::ListStyle VZCollectionBaseVC::listStyle() const {
  ListStyle style;
  style.pictures = vzlist::PictureSource::ByPath;
  // With a list 667 high the button's top edge lies at 667 - 99 = 568.
  style.topButtonRise = 50 + 49;
  style.failedNextPageEndsHeader = false;
  return style;
}

void VZCollectionBaseVC::endRefreshAfterPage(bool isHeader) {
  const auto& footer = this->footer();
  if (isHeader) {
    if (header()) header()->endRefreshing();
  } else if (footer) {
    footer->endRefreshing();
  }
  // The footer stays hidden until loadData shows it again.
  if (footer && !pager().hasMoreData()) footer->setHidden(true);
}
