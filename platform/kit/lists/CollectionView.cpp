/*
 * Keeps the views on screen in step with what a layout object reports for the scroll view's
 * bounds. reloadData() reads the counts from the data source, ensurePrepared() has a stale layout
 * compute itself, and updateVisible() compares the wanted elements with visible_, recycling what
 * left and asking the data source for what came. Scrolling, layout passes and queries such as
 * visibleCells() go through the last two. Recycled views wait in pool_ until the data source
 * dequeues them. A layout must be set before the first load, since preparing reads layout_.
 */
#include "kit/lists/CollectionView.h"

#include <algorithm>

#include "kit/core/Expects.h"
#include "kit/core/Log.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/views/Touch.h"

namespace kit {

// Only marks the layout stale and asks for a layout pass; the next ensurePrepared() does the work,
// so several invalidations in a row cost one preparation.
void CollectionViewLayout::invalidateLayout() {
  valid_ = false;
  if (auto cv = collectionView()) cv->setNeedsLayout();
}

CollectionView::~CollectionView() = default;

void CollectionView::initWithFrame(const Rect& frame) {
  auto flow = make<CollectionViewFlowLayout>();
  flow->init();
  initWithFrame(frame, flow);
}

void CollectionView::initWithFrame(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout) {
  ScrollView::initWithFrame(frame);
  setCollectionViewLayout(std::move(layout));
}

// Before the first load the layout is just stored. Later, all views are recycled and placed anew,
// while counts_ and selected_ stay, so the selection survives a change of layout.
void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout, bool animated) {
  (void)animated;
  LQ_EXPECTS(layout != nullptr);
  layout_ = std::move(layout);
  layout_->collectionView_ = self<CollectionView>();
  layout_->valid_ = false;
  if (loaded_) {
    recycleAll();
    ensurePrepared();
    updateVisible();
  }
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> d) {
  dataSource_ = std::move(d);
  if (loaded_) reloadData();
}

// Stored twice: collectionDelegate_ keeps the collection's own type for delegate(), and ScrollView
// gets the same object as its delegate.
void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> d) {
  collectionDelegate_ = d;
  ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d));
  if (loaded_) reloadData();
}

void CollectionView::setBackgroundView(std::shared_ptr<View> v) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(v);
  if (backgroundView_) {
    insertSubview(backgroundView_, 0);
    backgroundView_->setFrame(bounds());
  }
}

void CollectionView::registerClass(const std::string& identifier, CellFactory factory) {
  // Cells have an empty kind, so "photo" is filed as "/photo", the key that dequeue("", "photo")
  // builds.
  factories_["/" + identifier] = std::move(factory);
}

void CollectionView::registerClassForSupplementaryViewOfKind(const std::string& kind, const std::string& identifier,
                                                             CellFactory factory) {
  factories_[kind + "/" + identifier] = std::move(factory);
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeue(const std::string& kind,
                                                                const std::string& identifier) {
  std::string key = kind + "/" + identifier;
  auto& pool = pool_[key];
  if (!pool.empty()) {
    auto v = pool.back();
    pool.pop_back();
    v->prepareForReuse();
    return v;
  }
  auto f = factories_.find(key);
  LQ_EXPECTS(f != factories_.end());  // a view dequeued by an identifier that was never registered
  auto v = f->second();
  v->setReuseIdentifierForCollection(identifier);
  return v;
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const IndexPath& ip) {
  (void)ip;
  auto cell = std::dynamic_pointer_cast<CollectionViewCell>(dequeue("", identifier));
  LQ_EXPECTS(cell != nullptr);  // cells are CollectionViewCells
  return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, const IndexPath& ip) {
  (void)ip;
  return dequeue(kind, identifier);
}

void CollectionView::reloadData() {
  // Holds this view while data source and delegate calls run, as they could drop the last other
  // reference.
  auto keep = self<CollectionView>();
  // Set before ensurePrepared(), which would otherwise call reloadData() again without end.
  loaded_ = true;
  recycleAll();
  selected_.clear();
  counts_.clear();
  if (auto ds = dataSource()) {
    // Negative counts are taken as 0; with no data source there are no sections.
    int64_t sections = std::max<int64_t>(0, ds->numberOfSectionsInCollectionView(*this));
    for (int64_t s = 0; s < sections; ++s)
      counts_.push_back(std::max<int64_t>(0, ds->numberOfItemsInSection(*this, s)));
  }
  layout_->valid_ = false;
  ensurePrepared();
  updateVisible();
}

// Counts, layout and selection stay. Recycling drops the views of these items, so updateVisible()
// asks the data source again for those still in the bounds; a path that has no view is skipped.
void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& ips) {
  ensurePrepared();
  for (const auto& ip : ips) recycle({"", ip});
  updateVisible();
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
  if (updates) updates();
  reloadData();
  if (completion) completion(true);
}

int64_t CollectionView::numberOfSections() {
  ensurePrepared();
  return static_cast<int64_t>(counts_.size());
}

int64_t CollectionView::numberOfItemsInSection(int64_t section) {
  ensurePrepared();
  return section >= 0 && section < static_cast<int64_t>(counts_.size()) ? counts_[section] : 0;
}

void CollectionView::ensurePrepared() {
  if (!loaded_) {
    reloadData();
    return;
  }
  if (layout_->shouldInvalidateLayoutForBoundsChange(bounds()) || bounds().size != preparedSize_) {
    if (bounds().size != preparedSize_) layout_->valid_ = false;
  }
  if (!layout_->valid_) {
    auto keep = self<CollectionView>();
    layout_->collectionView_ = keep;
    // Marked valid before prepareLayout(), since a layout that asks numberOfItemsInSection() comes
    // back here and would otherwise be prepared again without end.
    layout_->valid_ = true;
    preparedSize_ = bounds().size;
    layout_->prepareLayout();
    setContentSize(layout_->collectionViewContentSize());
  }
}

// The key is taken by value because recycleAll() passes a reference into the very map node that
// the erase destroys. A view enters its pool only after the delegate call, and one without an
// identifier is not pooled.
void CollectionView::recycle(Key key) {
  auto it = visible_.find(key);
  if (it == visible_.end()) return;
  auto v = it->second;
  visible_.erase(it);
  v->removeFromSuperview();
  if (key.kind.empty()) {
    auto cell = std::static_pointer_cast<CollectionViewCell>(v);
    cell->setSelected(false);
    cell->setHighlighted(false);
    if (auto d = delegate()) d->didEndDisplayingCell(*this, *cell, key.ip);
  }
  if (!v->reuseIdentifier().empty()) pool_[key.kind + "/" + v->reuseIdentifier()].push_back(v);
}

void CollectionView::recycleAll() {
  while (!visible_.empty()) recycle(visible_.begin()->first);
}

// Gathers the wanted elements by key, recycles the views no longer wanted, then updates or makes
// the rest. Recycling comes first so that the data source can reuse, in the same pass, views that
// have just left.
void CollectionView::updateVisible() {
  if (!loaded_ || updating_) return;
  // Data source calls, or an offset change caused by setContentSize(), may lead back here; the
  // flag makes such nested calls return at once.
  updating_ = true;
  auto keep = self<CollectionView>();
  ensurePrepared();
  auto attrs = layout_->layoutAttributesForElementsInRect(bounds());
  std::map<Key, CollectionViewLayoutAttributes> wanted;
  for (const auto& a : attrs) {
    if (a.representedElementCategory == CollectionElementCategory::DecorationView) continue;
    if (!a.frame.intersects(bounds())) continue;
    Key k{a.representedElementCategory == CollectionElementCategory::Cell ? "" : a.representedElementKind, a.indexPath};
    // Drops cells past the counts: with 3 items in a section, row 2 passes (3 <= 2 is false) and
    // row 3 is left out (3 <= 3).
    if (k.kind.empty() && numberOfItemsInSection(k.ip.section) <= k.ip.row) continue;
    wanted.emplace(k, a);
  }
  // Keys are gathered first because recycle() erases from visible_, which the loop is walking.
  std::vector<Key> gone;
  for (const auto& [k, v] : visible_)
    if (!wanted.count(k)) gone.push_back(k);
  for (const auto& k : gone) recycle(k);

  auto ds = dataSource();
  auto d = delegate();
  for (const auto& [k, a] : wanted) {
    if (auto it = visible_.find(k); it != visible_.end()) {
      it->second->applyLayoutAttributes(a);
      continue;
    }
    std::shared_ptr<CollectionReusableView> v;
    if (k.kind.empty()) {
      auto cell = ds ? ds->cellForItemAtIndexPath(*this, k.ip) : nullptr;
      if (!cell) {
        logWarning("collection view: the data source gave no cell for item " + k.ip.description());
        continue;
      }
      // The selection is held by index path, not by cell, so an item selected while off screen
      // shows it once its cell is made.
      cell->setSelected(std::find(selected_.begin(), selected_.end(), k.ip) != selected_.end());
      v = cell;
    } else {
      v = ds ? ds->viewForSupplementaryElementOfKind(*this, k.kind, k.ip) : nullptr;
      if (!v) continue;
    }
    // Attributes and layout come before the delegate call, so the delegate gets a view that is
    // already set up but not yet added.
    v->applyLayoutAttributes(a);
    v->layoutSubviews();
    if (d) {
      if (k.kind.empty())
        d->willDisplayCell(*this, static_cast<CollectionViewCell&>(*v), k.ip);
      else
        d->willDisplaySupplementaryView(*this, *v, k.kind, k.ip);
    }
    addSubview(v);
    visible_[k] = v;
  }
  // The origin of the bounds moves with scrolling, so the background must follow to stay under the
  // visible part.
  if (backgroundView_) backgroundView_->setFrame(bounds());
  updating_ = false;
}

// Before the first load there is nothing to place, and layout_ may still be null while the scroll
// view initializes.
void CollectionView::contentOffsetDidChange() {
  if (loaded_) updateVisible();
}

void CollectionView::layoutSubviews() {
  ScrollView::layoutSubviews();
  ensurePrepared();
  updateVisible();
}

// visible_ is sorted by key, so the cells come in index path order, whatever their places on
// screen.
std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
  ensurePrepared();
  updateVisible();
  std::vector<std::shared_ptr<CollectionViewCell>> out;
  for (const auto& [k, v] : visible_)
    if (k.kind.empty()) out.push_back(std::static_pointer_cast<CollectionViewCell>(v));
  return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
  ensurePrepared();
  updateVisible();
  std::vector<IndexPath> out;
  for (const auto& [k, v] : visible_)
    if (k.kind.empty()) out.push_back(k.ip);
  return out;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& ip) {
  ensurePrepared();
  updateVisible();
  auto it = visible_.find({"", ip});
  return it == visible_.end() ? nullptr : std::static_pointer_cast<CollectionViewCell>(it->second);
}

// Compares addresses among the shown views without updating them; a recycled cell, or one still
// being handed to willDisplayCell(), gives no path.
std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) {
  for (const auto& [k, v] : visible_)
    if (k.kind.empty() && v.get() == cell) return k.ip;
  return std::nullopt;
}

// Asks the layout for a 1 by 1 rect at the point, then contains() decides exactly. Where cells
// overlap, the first in the layout's order wins.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p) {
  ensurePrepared();
  for (const auto& a : layout_->layoutAttributesForElementsInRect({p.x, p.y, 1, 1}))
    if (a.representedElementCategory == CollectionElementCategory::Cell && a.frame.contains(p)) return a.indexPath;
  return std::nullopt;
}

std::vector<std::shared_ptr<CollectionReusableView>> CollectionView::visibleSupplementaryViewsOfKind(
    const std::string& kind) {
  ensurePrepared();
  updateVisible();
  std::vector<std::shared_ptr<CollectionReusableView>> out;
  for (const auto& [k, v] : visible_)
    if (k.kind == kind) out.push_back(v);
  return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& ip) {
  ensurePrepared();
  return layout_->layoutAttributesForItemAtIndexPath(ip);
}

void CollectionView::selectItemAtIndexPath(const std::optional<IndexPath>& ip, bool animated,
                                           CollectionViewScrollPosition position) {
  ensurePrepared();
  if (!ip) {
    // Walks a copy, since each deselect erases from selected_.
    for (auto old : std::vector<IndexPath>(selected_)) deselectItemAtIndexPath(old, animated);
    return;
  }
  if (!allowsMultipleSelection_)
    for (auto old : std::vector<IndexPath>(selected_))
      if (old != *ip) deselectItemAtIndexPath(old, animated);
  if (std::find(selected_.begin(), selected_.end(), *ip) == selected_.end()) selected_.push_back(*ip);
  if (auto it = visible_.find({"", *ip}); it != visible_.end())
    std::static_pointer_cast<CollectionViewCell>(it->second)->setSelected(true);
  if (position != CollectionViewScrollPosition::None) scrollToItemAtIndexPath(*ip, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& ip, bool animated) {
  (void)animated;
  std::erase(selected_, ip);
  if (auto it = visible_.find({"", ip}); it != visible_.end())
    std::static_pointer_cast<CollectionViewCell>(it->second)->setSelected(false);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
  auto out = selected_;
  std::sort(out.begin(), out.end());
  return out;
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& ip, CollectionViewScrollPosition position,
                                             bool animated) {
  auto a = layoutAttributesForItemAtIndexPath(ip);
  if (!a) return;
  Rect r = a->frame, b = bounds();
  Point o = contentOffset();
  auto has = [position](CollectionViewScrollPosition p) {
    return (static_cast<unsigned>(position) & static_cast<unsigned>(p)) != 0;
  };
  // Each flag sets one axis, and the later line wins where two share it. For an item from y 500 to
  // 600 in bounds 400 high, Top gives 500, CenteredVertically 550 - 200 = 350 and Bottom 600 - 400
  // = 200.
  if (has(CollectionViewScrollPosition::Top)) o.y = r.minY();
  if (has(CollectionViewScrollPosition::CenteredVertically)) o.y = r.midY() - b.height() / 2;
  if (has(CollectionViewScrollPosition::Bottom)) o.y = r.maxY() - b.height();
  if (has(CollectionViewScrollPosition::Left)) o.x = r.minX();
  if (has(CollectionViewScrollPosition::CenteredHorizontally)) o.x = r.midX() - b.width() / 2;
  if (has(CollectionViewScrollPosition::Right)) o.x = r.maxX() - b.width();
  if (position == CollectionViewScrollPosition::None) {
    scrollRectToVisible(r, animated);
    return;
  }
  // Keeps the target within the scrollable range, so an item near the end may not reach the asked
  // position. std::clamp needs lo not above hi on both axes.
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  o = {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
  setContentOffset(o, animated);
}

// touchesEnded() sends real taps here too. The delegate is asked about highlighting, then about
// the change of selection, and a refusal ends the tap before anything has changed.
bool CollectionView::tapItemForTests(const IndexPath& ip) {
  ensurePrepared();
  if (!allowsSelection_ || ip.section < 0 || ip.row < 0 || ip.row >= numberOfItemsInSection(ip.section)) return false;
  auto keep = self<CollectionView>();
  auto d = delegate();
  if (d && !d->shouldHighlightItemAtIndexPath(*this, ip)) return false;
  bool isSelected = std::find(selected_.begin(), selected_.end(), ip) != selected_.end();
  // With multiple selection, a tap on a selected item takes it out and returns false. With single
  // selection such a tap goes on below and reports didSelectItemAtIndexPath() again.
  if (allowsMultipleSelection_ && isSelected) {
    if (d && !d->shouldDeselectItemAtIndexPath(*this, ip)) return false;
    deselectItemAtIndexPath(ip, false);
    if (d) d->didDeselectItemAtIndexPath(*this, ip);
    return false;
  }
  if (d && !d->shouldSelectItemAtIndexPath(*this, ip)) return false;
  if (!allowsMultipleSelection_) {
    // Done here because selectItemAtIndexPath() would deselect the others without telling the
    // delegate.
    for (auto old : std::vector<IndexPath>(selected_)) {
      if (old == ip) continue;
      deselectItemAtIndexPath(old, false);
      if (d) d->didDeselectItemAtIndexPath(*this, old);
    }
  }
  selectItemAtIndexPath(ip, false, CollectionViewScrollPosition::None);
  if (d) d->didSelectItemAtIndexPath(*this, ip);
  return true;
}

// One touch lifted while the view is not scrolling counts as a tap. Once it meets an item,
// ScrollView does not get the event, even if the tap is refused.
void CollectionView::touchesEnded(const std::vector<std::shared_ptr<Touch>>& touches, const Event* event) {
  if (touches.size() == 1 && !isDragging() && !isDecelerating()) {
    if (auto ip = indexPathForItemAtPoint(touches.front()->locationInView(this))) {
      tapItemForTests(*ip);
      return;
    }
  }
  ScrollView::touchesEnded(touches, event);
}

}  // namespace kit
