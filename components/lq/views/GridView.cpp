/*
 * Lays out equally sized items in rows inside a scroll view and keeps cells only for the items in
 * view, plus one being dragged. relayout() asks the data source for count and size and derives the
 * measures from which item frames are computed; loadVisibleCells() then recycles cells that left
 * the view and requests those that entered it. Loaded cells sit in cells_ under their item index,
 * so removing or exchanging items means rekeying that map and placing the cells again. A long
 * press lifts a cell, and dropping it on another item swaps the two.
 */
#include "lq/views/GridView.h"

#include <algorithm>
#include <cmath>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/LongPressGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"

namespace lq {

namespace {
constexpr double kDeleteButtonSize = 24;
constexpr double kMoveDuration = 0.2;
constexpr double kRemoveDuration = 0.3;
constexpr double kPressDuration = 0.3;
// Room for rounding when the spacing was computed to fit a number of items exactly.
constexpr double kFitTolerance = 1e-6;
}  // namespace

void GridViewCell::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  auto content = kit::make<kit::View>();
  content->initWithFrame({{}, frame.size});
  setContentView(content);
  deleteButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // The button sticks out of the cell's corner by a third of its size: 8 of its 24 points to the
  // left and above.
  deleteButton_->initWithFrame({-kDeleteButtonSize / 3, -kDeleteButtonSize / 3, kDeleteButtonSize, kDeleteButtonSize});
  deleteButton_->setTitle("×", kit::ControlStateNormal);
  deleteButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  deleteButton_->titleLabel()->setFont(kit::Font::boldSystem(16));
  deleteButton_->setBackgroundColor(kit::Color::white(0, 0.6));
  deleteButton_->layer()->setCornerRadius(kDeleteButtonSize / 2);
  deleteButton_->setHidden(true);
  addSubview(deleteButton_);
}

void GridViewCell::setContentView(std::shared_ptr<kit::View> view) {
  if (contentView_ == view) return;
  if (contentView_) contentView_->removeFromSuperview();
  contentView_ = std::move(view);
  if (!contentView_) return;
  contentView_->setFrame(bounds());
  // Index 0 puts the content behind the delete button.
  insertSubview(contentView_, 0);
}

void GridViewCell::layoutSubviews() {
  kit::View::layoutSubviews();
  if (contentView_) contentView_->setFrame(bounds());
  if (deleteButton_) bringSubviewToFront(deleteButton_);
}

GridView::~GridView() = default;

void GridView::initWithFrame(const kit::Rect& frame) {
  kit::ScrollView::initWithFrame(frame);
  setAlwaysBounceVertical(false);
  setShowsHorizontalScrollIndicator(false);

  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(
      this, kit::guard(self<GridView>(), [this](kit::GestureRecognizer& g) { tapped(g.locationInView(this)); }));
  // Touches still reach the views underneath, so a delete button gets its own tap; tapped()
  // therefore has to ignore that spot.
  tap->setCancelsTouchesInView(false);
  addGestureRecognizer(tap);

  press_ = kit::make<kit::LongPressGestureRecognizer>();
  press_->initWithTarget(this, kit::guard(self<GridView>(), [this](kit::GestureRecognizer& g) { pressed(g); }));
  press_->setMinimumPressDuration(kPressDuration);
  addGestureRecognizer(press_);
}

void GridView::setDataSource(std::weak_ptr<GridViewDataSource> d) {
  dataSource_ = std::move(d);
  reloadData();
}

void GridView::setItemSpacing(double s) {
  itemSpacing_ = s;
  relayout();
}

void GridView::setMinEdgeInsets(kit::EdgeInsets insets) {
  minEdgeInsets_ = insets;
  relayout();
}

void GridView::setCenterGrid(bool c) {
  centerGrid_ = c;
  relayout();
}

void GridView::setEditing(bool editing) {
  editing_ = editing;
  auto ds = dataSource();
  for (auto& [index, cell] : cells_) {
    // Covers the cells already loaded; placeCell() applies the same test to those that come later.
    cell->deleteButton()->setHidden(!(editing_ && ds && ds->canDeleteItemAtIndex(*this, index)));
  }
}

// Recomputes the measures that frameForItemAtIndex() reads, and moves no cell itself. With a width
// of 350, no insets, items 100 wide and a spacing of 10, (350 + 10) / 110 gives 3 per row. They
// use 320, so a centred grid starts at 15. Seven items need (7 + 3 - 1) / 3 = 3 rows.
void GridView::relayout() {
  auto ds = dataSource();
  count_ = ds ? std::max<int64_t>(0, ds->numberOfItemsInGridView(*this)) : 0;
  itemSize_ = ds ? ds->sizeForItemsInGridView(*this) : kit::Size{};
  const double width = bounds().size.width;
  const double room = width - minEdgeInsets_.left - minEdgeInsets_.right;
  const double step = itemSize_.width + itemSpacing_;
  // A row has one gap fewer than it has items, hence the spacing added to the room. At least one
  // item per row keeps the later divisions by perRow_ valid even when the view is too narrow.
  perRow_ = step > 0
                ? std::max<int64_t>(1, static_cast<int64_t>(std::floor((room + itemSpacing_) / step + kFitTolerance)))
                : 1;
  leftInset_ = minEdgeInsets_.left;
  if (centerGrid_) {
    const double used = perRow_ * itemSize_.width + (perRow_ - 1) * itemSpacing_;
    leftInset_ = std::max(minEdgeInsets_.left, (width - used) / 2);
  }
  const int64_t rows = (count_ + perRow_ - 1) / perRow_;
  const double height = minEdgeInsets_.top + rows * itemSize_.height + std::max<int64_t>(0, rows - 1) * itemSpacing_ +
                        minEdgeInsets_.bottom;
  setContentSize({width, rows > 0 ? height : 0});
}

kit::Rect GridView::frameForItemAtIndex(int64_t index) const {
  // With 3 per row, index 4 is row 1, column 1.
  const int64_t row = index / perRow_, col = index % perRow_;
  return {leftInset_ + col * (itemSize_.width + itemSpacing_),
          minEdgeInsets_.top + row * (itemSize_.height + itemSpacing_), itemSize_.width, itemSize_.height};
}

// A point in the spacing or the insets belongs to no item and gives -1.
int64_t GridView::itemIndexAtPoint(kit::Point p) const {
  for (int64_t i = 0; i < count_; ++i) {
    if (frameForItemAtIndex(i).contains(p)) return i;
  }
  return -1;
}

std::shared_ptr<GridViewCell> GridView::cellForItemAtIndex(int64_t index) const {
  auto it = cells_.find(index);
  return it == cells_.end() ? nullptr : it->second;
}

// Gives nullptr when the pool is empty; the data source then has to make a cell.
std::shared_ptr<GridViewCell> GridView::dequeueReusableCell() {
  if (reusable_.empty()) return nullptr;
  auto cell = reusable_.back();
  reusable_.pop_back();
  return cell;
}

// Undoes what the grid or a drag may have left on the cell, so that it comes out of the pool
// plain.
void GridView::enqueue(const std::shared_ptr<GridViewCell>& cell) {
  cell->removeFromSuperview();
  cell->setTransform(kit::AffineTransform::identity());
  cell->deleteButton()->setHidden(true);
  cell->prepareForReuse();
  reusable_.push_back(cell);
}

void GridView::placeCell(int64_t index, const std::shared_ptr<GridViewCell>& cell) {
  cell->setFrame(frameForItemAtIndex(index));
  auto ds = dataSource();
  cell->deleteButton()->setHidden(!(editing_ && ds && ds->canDeleteItemAtIndex(*this, index)));
}

void GridView::loadVisibleCells() {
  auto ds = dataSource();
  const kit::Rect visible = bounds();
  // Recycling comes first, so that the requests below can be met from the pool. The lifted cell is
  // exempt, because its item's own frame may have scrolled away or differ from where the finger
  // holds it.
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (it->first != moving_ && (it->first >= count_ || !frameForItemAtIndex(it->first).intersects(visible))) {
      enqueue(it->second);
      it = cells_.erase(it);
    } else {
      ++it;
    }
  }
  if (!ds) return;
  for (int64_t i = 0; i < count_; ++i) {
    if (cells_.count(i) || !frameForItemAtIndex(i).intersects(visible)) continue;
    auto cell = ds->cellForItemAtIndex(*this, i);
    // An item without a cell stays empty and is asked for again on the next pass.
    if (!cell) continue;
    placeCell(i, cell);
    // A recycled cell still carries the target from its earlier use; without this step one tap
    // would delete twice. The closure holds the cell and not its index, because removals and
    // exchanges change the index.
    cell->deleteButton()->removeTarget(this);
    cell->deleteButton()->addTarget(
        this, std::function<void()>(kit::guard(self<GridView>(), [this, raw = cell.get()] { deleteTapped(raw); })),
        kit::ControlEventTouchUpInside);
    if (cell->superview().get() != this) addSubview(cell);
    cells_[i] = cell;
  }
}

void GridView::reloadData() {
  // All cells go to the pool before the data source is asked again, so it can reuse them.
  for (auto& [index, cell] : cells_) enqueue(cell);
  cells_.clear();
  moving_ = -1;
  relayout();
  loadVisibleCells();
}

// The data source must have dropped the item already, since relayout() asks it for the new count.
void GridView::removeObjectAtIndex(int64_t index, bool animated) {
  if (index < 0 || index >= count_) return;
  if (auto it = cells_.find(index); it != cells_.end()) {
    enqueue(it->second);
    cells_.erase(it);
  }
  std::map<int64_t, std::shared_ptr<GridViewCell>> shifted;
  // Items after the removed one move down by one: with 2 removed, keys 0, 1, 3, 4 become 0, 1, 2,
  // 3.
  for (auto& [i, cell] : cells_) shifted[i > index ? i - 1 : i] = cell;
  cells_ = std::move(shifted);
  relayout();
  auto move = [this] {
    for (auto& [i, cell] : cells_) placeCell(i, cell);
  };
  if (animated) {
    kit::View::animateWithDuration(kRemoveDuration, move);
  } else {
    move();
  }
  // Runs outside the animation, so cells that only now come into view are placed at their final
  // frames directly.
  loadVisibleCells();
}

void GridView::layoutSubviews() {
  kit::ScrollView::layoutSubviews();
  // The content width equals the view width of the last relayout, so a difference means that the
  // view was resized. Other layout passes need no new measures.
  if (std::abs(contentSize().width - bounds().size.width) > kFitTolerance) relayout();
  loadVisibleCells();
}

void GridView::contentOffsetDidChange() {
  loadVisibleCells();
}

void GridView::tapped(kit::Point p) {
  auto delegate = actionDelegate();
  if (!delegate || moving_ >= 0) return;
  const int64_t index = itemIndexAtPoint(p);
  if (index < 0) {
    delegate->didTapOnEmptySpace(*this);
    return;
  }
  // The button's frame is in the cell's coordinates, so the point is converted before the test.
  if (auto cell = cellForItemAtIndex(index); cell && !cell->deleteButton()->isHidden() &&
                                             cell->deleteButton()->frame().contains(cell->convertPointFrom(p, this))) {
    return;  // the delete button answers this tap
  }
  delegate->didTapOnItemAtIndex(*this, index);
}

void GridView::deleteTapped(GridViewCell* cell) {
  for (auto& [index, c] : cells_) {
    if (c.get() != cell) continue;
    // Copied because the delegate may remove the item, which rebuilds cells_ and ends the life of
    // this reference. For the same reason the loop is left right after the call.
    const int64_t i = index;
    cell->didDelete();
    if (auto delegate = actionDelegate()) delegate->processDeleteActionForItemAtIndex(*this, i);
    return;
  }
}

bool GridView::swappable(int64_t index) const {
  // With lastTileSwappable_ off the last item is pinned: of 5 items, index 4 can neither be lifted
  // nor be a drop target.
  return index >= 0 && index < count_ && (lastTileSwappable_ || index != count_ - 1);
}

void GridView::pressed(kit::GestureRecognizer& g) {
  const kit::Point p = g.locationInView(this);
  switch (g.state()) {
    case kit::GestureRecognizerState::Began:
      beginMoving(p);
      if (moving_ < 0) {
        g.setEnabled(false);  // nothing to lift here: let the gesture go
        g.setEnabled(true);
      }
      break;
    case kit::GestureRecognizerState::Changed:
      // When nothing is lifted moving_ is -1, which no cell has as its key, so the lookup gives
      // nullptr.
      if (auto cell = cellForItemAtIndex(moving_)) cell->setCenter({p.x + grabOffset_.x, p.y + grabOffset_.y});
      break;
    case kit::GestureRecognizerState::Ended:
      endMoving(p);
      break;
    case kit::GestureRecognizerState::Cancelled:
    case kit::GestureRecognizerState::Failed:
      // With insets of zero or more no item contains this point, so the lifted cell returns to its
      // place without an exchange.
      endMoving({-1, -1});
      break;
    default:
      break;
  }
}

void GridView::beginMoving(kit::Point p) {
  auto sorting = sortingDelegate();
  const int64_t index = itemIndexAtPoint(p);
  auto cell = cellForItemAtIndex(index);
  if (!sorting || editing_ || !swappable(index) || !cell) return;
  moving_ = index;
  const kit::Point c = cell->center();
  // Keeps the cell from jumping under the finger. A centre of (60, 60) held at (40, 50) gives (20,
  // 10); with the finger at (100, 80) the centre goes to (120, 90).
  grabOffset_ = {c.x - p.x, c.y - p.y};
  bringSubviewToFront(cell);
  setScrollEnabled(false);
  sorting->gridViewStartScroll(*this);
  sorting->didStartMovingCell(*this, *cell);
}

void GridView::endMoving(kit::Point p) {
  if (moving_ < 0) return;
  const int64_t from = moving_;
  // Cleared first, so that the cell counts as an ordinary one again in loadVisibleCells().
  moving_ = -1;
  auto cell = cellForItemAtIndex(from);
  const int64_t to = itemIndexAtPoint(p);
  const bool exchange = to != from && swappable(to);
  if (exchange) {
    auto other = cellForItemAtIndex(to);
    // The two cells trade keys and all others keep theirs. Either may be missing when its item is
    // not loaded; the other then moves alone.
    cells_.erase(from);
    cells_.erase(to);
    if (cell) cells_[to] = cell;
    if (other) cells_[from] = other;
  }
  kit::View::animateWithDuration(kMoveDuration, [this] {
    for (auto& [i, c] : cells_) placeCell(i, c);
  });
  setScrollEnabled(true);
  auto sorting = sortingDelegate();
  // The exchange is reported before loadVisibleCells() asks for more cells, so the owner can swap
  // its data in time.
  if (sorting && exchange) sorting->exchangeItemAtIndex(*this, from, to);
  if (sorting && cell) sorting->didEndMovingCell(*this, *cell);
  if (sorting) sorting->gridViewEndScroll(*this);
  loadVisibleCells();
}

}  // namespace lq
