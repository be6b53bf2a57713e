#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/ScrollView.h"

namespace lq {

class GridView;

// A tile of the grid: a content view the data source fills, and a delete button shown only
// while the grid is editing and the item may be deleted.
class GridViewCell : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  const std::shared_ptr<kit::View>& contentView() const { return contentView_; }
  // The content view fills the cell.
  void setContentView(std::shared_ptr<kit::View> view);
  const std::shared_ptr<kit::Button>& deleteButton() const { return deleteButton_; }

  // Told when the delete button was tapped (before the grid asks its delegate to delete).
  virtual void didDelete() {}
  // Called when the cell leaves the grid to wait for reuse.
  virtual void prepareForReuse() {}

  void layoutSubviews() override;

 private:
  friend class GridView;
  std::shared_ptr<kit::View> contentView_;
  std::shared_ptr<kit::Button> deleteButton_;
};

class GridViewDataSource {
 public:
  virtual ~GridViewDataSource() = default;
  virtual int64_t numberOfItemsInGridView(GridView& grid) = 0;
  virtual kit::Size sizeForItemsInGridView(GridView& grid) = 0;
  // A cell for the item: `grid.dequeueReusableCell()` when one waits, else a new one.
  virtual std::shared_ptr<GridViewCell> cellForItemAtIndex(GridView& grid, int64_t index) = 0;
  virtual bool canDeleteItemAtIndex(GridView& grid, int64_t index) {
    (void)grid, (void)index;
    return false;
  }
};

class GridViewActionDelegate {
 public:
  virtual ~GridViewActionDelegate() = default;
  virtual void didTapOnItemAtIndex(GridView& grid, int64_t index) = 0;
  virtual void didTapOnEmptySpace(GridView& grid) { (void)grid; }
  // The delete button of an item was tapped while editing.
  virtual void processDeleteActionForItemAtIndex(GridView& grid, int64_t index) { (void)grid, (void)index; }
};

// Reordering: a long press lifts an item, the finger drags it, and dropping it on another item
// makes the two change places.
class GridViewSortingDelegate {
 public:
  virtual ~GridViewSortingDelegate() = default;
  virtual void didStartMovingCell(GridView& grid, GridViewCell& cell) { (void)grid, (void)cell; }
  virtual void didEndMovingCell(GridView& grid, GridViewCell& cell) { (void)grid, (void)cell; }
  // The items at the two indexes changed places (the grid already shows them swapped).
  virtual void exchangeItemAtIndex(GridView& grid, int64_t index, int64_t withIndex) = 0;
  // A drag begins and ends: an enclosing scroll view should hold still meanwhile.
  virtual void gridViewStartScroll(GridView& grid) { (void)grid; }
  virtual void gridViewEndScroll(GridView& grid) { (void)grid; }
};

// Items of one size in rows, left to right, in a vertical scroll view. Each row takes as many
// items as fit between the edge insets with the item spacing between them; the rows start at
// the top inset, and the grid is left-aligned unless `centerGrid`. Only the cells of items in
// view exist; cells scrolled away wait for reuse.
class GridView : public kit::ScrollView {
 public:
  ~GridView() override;
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<GridViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<GridViewDataSource> d);
  std::shared_ptr<GridViewActionDelegate> actionDelegate() const { return actionDelegate_.lock(); }
  void setActionDelegate(std::weak_ptr<GridViewActionDelegate> d) { actionDelegate_ = std::move(d); }
  std::shared_ptr<GridViewSortingDelegate> sortingDelegate() const { return sortingDelegate_.lock(); }
  void setSortingDelegate(std::weak_ptr<GridViewSortingDelegate> d) { sortingDelegate_ = std::move(d); }

  double itemSpacing() const { return itemSpacing_; }
  void setItemSpacing(double s);
  kit::EdgeInsets minEdgeInsets() const { return minEdgeInsets_; }
  void setMinEdgeInsets(kit::EdgeInsets insets);
  bool centerGrid() const { return centerGrid_; }
  void setCenterGrid(bool c);
  // Whether the last item may be lifted or have another dropped on it (false keeps a trailing
  // tile such as an "add" button in its place).
  bool lastTileSwappable() const { return lastTileSwappable_; }
  void setLastTileSwappable(bool s) { lastTileSwappable_ = s; }
  bool isEditing() const { return editing_; }
  void setEditing(bool editing);

  // Asks the data source again for the number, the size and the cells in view.
  void reloadData();
  // Takes the item out (the data source already counts one fewer); the items after it move up.
  void removeObjectAtIndex(int64_t index, bool animated);
  std::shared_ptr<GridViewCell> dequeueReusableCell();

  int64_t numberOfItems() const { return count_; }
  int64_t itemsPerRow() const { return perRow_; }
  kit::Rect frameForItemAtIndex(int64_t index) const;
  // The item whose frame holds the point (in the grid's content space), or −1.
  int64_t itemIndexAtPoint(kit::Point p) const;
  // The cell of an item in view (none for one scrolled away).
  std::shared_ptr<GridViewCell> cellForItemAtIndex(int64_t index) const;
  // The item being dragged, or −1.
  int64_t movingIndex() const { return moving_; }

  void layoutSubviews() override;

 protected:
  void contentOffsetDidChange() override;

 private:
  void relayout();
  void loadVisibleCells();
  void enqueue(const std::shared_ptr<GridViewCell>& cell);
  void placeCell(int64_t index, const std::shared_ptr<GridViewCell>& cell);
  void tapped(kit::Point p);
  void deleteTapped(GridViewCell* cell);
  void pressed(kit::GestureRecognizer& g);
  void beginMoving(kit::Point p);
  void endMoving(kit::Point p);
  bool swappable(int64_t index) const;

  std::weak_ptr<GridViewDataSource> dataSource_;
  std::weak_ptr<GridViewActionDelegate> actionDelegate_;
  std::weak_ptr<GridViewSortingDelegate> sortingDelegate_;
  double itemSpacing_ = 10;
  kit::EdgeInsets minEdgeInsets_{5, 5, 5, 5};
  bool centerGrid_ = true;
  bool lastTileSwappable_ = true;
  bool editing_ = false;
  int64_t count_ = 0;
  int64_t perRow_ = 1;
  kit::Size itemSize_;
  double leftInset_ = 0;
  std::map<int64_t, std::shared_ptr<GridViewCell>> cells_;
  std::vector<std::shared_ptr<GridViewCell>> reusable_;
  std::shared_ptr<kit::LongPressGestureRecognizer> press_;
  int64_t moving_ = -1;
  kit::Point grabOffset_;
};

}  // namespace lq
