/*
 * Shows one list in several columns by acting as its own collection's data source and delegate and
 * as the layout's delegate. Questions about items go on, by row, to the weakly held grid data
 * source; taps and scroll events go to the grid delegate. When the data source is gone the list
 * counts as empty. Column counts and the header's height flow the other way, through
 * updateLayoutValues into the layout's column count and inset. initWithFrame makes the layout, so
 * it has to run before reloadData.
 */
#include "lq/views/WaterfallGridView.h"

#include <cmath>

#include "kit/system/Device.h"

namespace lq {

void WaterfallGridCell::fillCellWithObject(WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                                           int64_t index) {
  grid_ = grid.self<WaterfallGridView>();
  object_ = object;
  index_ = index;
}

void WaterfallGridView::initWithFrame(const kit::Rect& frame) {
  layout_ = kit::make<WaterfallLayout>();
  layout_->init();
  // Matches the rounding in colWidth, so the width the grid reports equals the layout's own and
  // row heights are not rescaled. At width 375 with 2 columns both give floor(178.5) = 178.
  layout_->setFloorsColumnWidth(true);
  layout_->setMinimumColumnSpacing(kMargin);
  layout_->setMinimumInteritemSpacing(kMargin);
  layout_->setDelegate(self<WaterfallGridView>());
  kit::CollectionView::initWithFrame(frame, layout_);
  setAlwaysBounceVertical(true);
  setDataSource(self<WaterfallGridView>());
  setDelegate(self<WaterfallGridView>());
  // Picks up column counts or a header set before the layout existed, when updateLayoutValues
  // returned early.
  updateLayoutValues();
}

void WaterfallGridView::setNumColsPortrait(int64_t n) {
  // At least one column: colWidth divides by this count and the layout's setColumnCount requires a
  // positive one.
  numColsPortrait_ = std::max<int64_t>(1, n);
  updateLayoutValues();
}

void WaterfallGridView::setNumColsLandscape(int64_t n) {
  numColsLandscape_ = std::max<int64_t>(1, n);
  updateLayoutValues();
}

int64_t WaterfallGridView::numCols() const {
  const auto screen = kit::Screen::main().bounds().size;
  return screen.width > screen.height ? numColsLandscape_ : numColsPortrait_;
}

double WaterfallGridView::colWidth() const {
  const double n = static_cast<double>(numCols());
  // A frame too narrow for its gaps would give a negative width: 0 points and 2 columns make -18 /
  // 2 = -9, held at 0.
  return std::max(0.0, std::floor((bounds().size.width - (n + 1) * kMargin) / n));
}

void WaterfallGridView::setHeaderView(std::shared_ptr<kit::View> view) {
  if (headerView_) headerView_->removeFromSuperview();
  headerView_ = std::move(view);
  if (headerView_) {
    auto f = headerView_->frame();
    // The header keeps its own height and is a plain subview, not a layout header; only the top
    // inset makes room for it.
    headerView_->setFrame({0, 0, bounds().size.width, f.size.height});
    addSubview(headerView_);
  }
  updateLayoutValues();
}

void WaterfallGridView::setIsEmptySpace(bool e) {
  isEmptySpace_ = e;
  updateLayoutValues();
}

void WaterfallGridView::updateLayoutValues() {
  if (!layout_) return;
  double top = kMargin;
  // A header 100 high puts the first row at 106, or at 100 with isEmptySpace. A header whose
  // height changes later is counted when this next runs, for example from reloadData.
  if (headerView_) top = headerView_->frame().size.height + (isEmptySpace_ ? 0 : kMargin);
  layout_->setColumnCount(numCols());
  layout_->setSectionInset({top, kMargin, kMargin, kMargin});
}

void WaterfallGridView::reloadData() {
  updateLayoutValues();
  // The setters invalidate only when a value changes, while a reload may bring new row heights
  // under the same columns and inset.
  layout_->invalidateLayout();
  kit::CollectionView::reloadData();
}

void WaterfallGridView::layoutSubviews() {
  if (headerView_) {
    auto f = headerView_->frame();
    if (f.size.width != bounds().size.width) headerView_->setFrame({0, f.origin.y, bounds().size.width, f.size.height});
  }
  kit::CollectionView::layoutSubviews();
}

std::shared_ptr<WaterfallGridCell> WaterfallGridView::cellAtIndexForTests(int64_t index) {
  return std::dynamic_pointer_cast<WaterfallGridCell>(kit::CollectionView::cellForItemAtIndexPath({0, index}));
}

void WaterfallGridView::registerClass(const std::string& id, CellFactory factory) {
  // Remembering the id makes dequeueReusableCell register a class once per grid, so the setUp of
  // the first call for a class serves all its later cells.
  registeredIds_[id] = true;
  kit::CollectionView::registerClass(id, std::move(factory));
}

int64_t WaterfallGridView::numberOfItemsInSection(kit::CollectionView&, int64_t) {
  auto ds = gridDataSource();
  return ds ? std::max<int64_t>(0, ds->numberOfRowsInCollectionView(*this)) : 0;
}

std::shared_ptr<kit::CollectionViewCell> WaterfallGridView::cellForItemAtIndexPath(kit::CollectionView&,
                                                                                   const kit::IndexPath& ip) {
  auto ds = gridDataSource();
  return ds ? ds->cellForRowAtIndex(*this, ip.row) : nullptr;
}

void WaterfallGridView::didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) {
  // The selection is cleared even when no delegate is told, which happens if the cell is absent or
  // not a WaterfallGridCell.
  deselectItemAtIndexPath(ip, false);
  auto cell = std::dynamic_pointer_cast<WaterfallGridCell>(kit::CollectionView::cellForItemAtIndexPath(ip));
  if (auto d = gridDelegate(); d && cell) d->didSelectCell(*this, *cell, ip.row);
}

kit::Size WaterfallGridView::sizeForItemAtIndexPath(kit::CollectionView&, WaterfallLayout&, const kit::IndexPath& ip) {
  auto ds = gridDataSource();
  return {colWidth(), ds ? ds->heightForRowAtIndex(*this, ip.row) : 0};
}

void WaterfallGridView::scrollViewDidScroll(kit::ScrollView& s) {
  // The grid itself holds the collection's delegate place, so the grid delegate hears of scrolling
  // only through these forwards.
  if (auto d = gridDelegate()) d->scrollViewDidScroll(s);
}
void WaterfallGridView::scrollViewWillBeginDragging(kit::ScrollView& s) {
  if (auto d = gridDelegate()) d->scrollViewWillBeginDragging(s);
}
void WaterfallGridView::scrollViewDidEndDragging(kit::ScrollView& s, bool decelerate) {
  if (auto d = gridDelegate()) d->scrollViewDidEndDragging(s, decelerate);
}
void WaterfallGridView::scrollViewDidEndDecelerating(kit::ScrollView& s) {
  if (auto d = gridDelegate()) d->scrollViewDidEndDecelerating(s);
}
void WaterfallGridView::scrollViewDidEndScrollingAnimation(kit::ScrollView& s) {
  if (auto d = gridDelegate()) d->scrollViewDidEndScrollingAnimation(s);
}
bool WaterfallGridView::scrollViewShouldScrollToTop(kit::ScrollView& s) {
  auto d = gridDelegate();
  return d ? d->scrollViewShouldScrollToTop(s) : true;
}

}  // namespace lq
