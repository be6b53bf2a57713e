#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "kit/lists/CollectionView.h"
#include "lq/views/WaterfallLayout.h"

namespace lq {

class WaterfallGridView;

// A cell of the waterfall grid. The grid fills it with an item and its index; the cell keeps
// the grid weakly. Row heights are a class operation (`rowHeightForObject`), so the grid knows
// every height before any cell exists: a subclass hides the base's with its own.
class WaterfallGridCell : public kit::CollectionViewCell {
 public:
  virtual void fillCellWithObject(WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object, int64_t index);
  static double rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth) {
    (void)object, (void)columnWidth;
    return 0;
  }
  void prepareForReuse() override {}

  std::shared_ptr<WaterfallGridView> grid() const { return grid_.lock(); }
  const std::shared_ptr<kit::Object>& object() const { return object_; }
  int64_t index() const { return index_; }

 private:
  std::weak_ptr<WaterfallGridView> grid_;
  std::shared_ptr<kit::Object> object_;
  int64_t index_ = 0;
};

class WaterfallGridDataSource {
 public:
  virtual ~WaterfallGridDataSource() = default;
  virtual int64_t numberOfRowsInCollectionView(WaterfallGridView& grid) = 0;
  virtual std::shared_ptr<WaterfallGridCell> cellForRowAtIndex(WaterfallGridView& grid, int64_t index) = 0;
  virtual double heightForRowAtIndex(WaterfallGridView& grid, int64_t index) = 0;
};

// Scroll events reach the grid's delegate as they reach a scroll view's.
class WaterfallGridDelegate : public kit::ScrollViewDelegate {
 public:
  virtual void didSelectCell(WaterfallGridView& grid, WaterfallGridCell& cell, int64_t index) {
    (void)grid, (void)cell, (void)index;
  }
};

// One list of items in columns of equal width with 6-point gaps around and between them
// (`colWidth` rounded down), placed by the waterfall layout, and an optional header view above
// the cells, followed by a 6-point gap unless `isEmptySpace`. Cells are reused by class.
class WaterfallGridView : public kit::CollectionView,
                          public kit::CollectionViewDataSource,
                          public kit::CollectionViewDelegate,
                          public WaterfallLayoutDelegate {
 public:
  static constexpr double kMargin = 6;

  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<WaterfallGridDataSource> gridDataSource() const { return gridDataSource_.lock(); }
  void setGridDataSource(std::weak_ptr<WaterfallGridDataSource> d) { gridDataSource_ = std::move(d); }
  std::shared_ptr<WaterfallGridDelegate> gridDelegate() const { return gridDelegate_.lock(); }
  void setGridDelegate(std::weak_ptr<WaterfallGridDelegate> d) { gridDelegate_ = std::move(d); }

  int64_t numColsPortrait() const { return numColsPortrait_; }
  void setNumColsPortrait(int64_t n);
  int64_t numColsLandscape() const { return numColsLandscape_; }
  void setNumColsLandscape(int64_t n);
  // The columns in use: landscape ones when the screen is wider than it is high.
  int64_t numCols() const;
  // (width − (columns + 1) × 6) / columns, rounded down.
  double colWidth() const;

  const std::shared_ptr<kit::View>& headerView() const { return headerView_; }
  void setHeaderView(std::shared_ptr<kit::View> view);
  bool isEmptySpace() const { return isEmptySpace_; }
  void setIsEmptySpace(bool e);

  // A reused cell of class T, or a new one made with a zero frame and given `setUp` once.
  template <class T>
  std::shared_ptr<T> dequeueReusableCell(int64_t index, std::function<void(T&)> setUp = {}) {
    const std::string id = typeid(T).name();
    if (!registered(id))
      registerClass(id, [setUp] {
        auto cell = kit::make<T>();
        cell->initWithFrame({});
        if (setUp) setUp(*cell);
        return std::static_pointer_cast<kit::CollectionReusableView>(cell);
      });
    return std::dynamic_pointer_cast<T>(dequeueReusableCellWithReuseIdentifier(id, {0, index}));
  }

  void reloadData();
  void layoutSubviews() override;
  // A tap on the item as the user makes it.
  bool tapRowForTests(int64_t index) { return tapItemForTests({0, index}); }
  std::shared_ptr<WaterfallGridCell> cellAtIndexForTests(int64_t index);

  // Collection data source and delegate (the grid answers its own collection).
  using kit::CollectionView::cellForItemAtIndexPath;
  using kit::CollectionView::numberOfItemsInSection;
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t section) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&,
                                                                  const kit::IndexPath& ip) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) override;
  kit::Size sizeForItemAtIndexPath(kit::CollectionView&, WaterfallLayout&, const kit::IndexPath& ip) override;
  // Scroll events, passed on.
  void scrollViewDidScroll(kit::ScrollView&) override;
  void scrollViewWillBeginDragging(kit::ScrollView&) override;
  void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) override;
  void scrollViewDidEndDecelerating(kit::ScrollView&) override;
  void scrollViewDidEndScrollingAnimation(kit::ScrollView&) override;
  bool scrollViewShouldScrollToTop(kit::ScrollView&) override;

  const std::shared_ptr<WaterfallLayout>& waterfallLayout() const { return layout_; }

 private:
  bool registered(const std::string& id) const { return registeredIds_.count(id) > 0; }
  void registerClass(const std::string& id, CellFactory factory);
  void updateLayoutValues();

  std::weak_ptr<WaterfallGridDataSource> gridDataSource_;
  std::weak_ptr<WaterfallGridDelegate> gridDelegate_;
  std::shared_ptr<WaterfallLayout> layout_;
  std::shared_ptr<kit::View> headerView_;
  int64_t numColsPortrait_ = 2, numColsLandscape_ = 2;
  bool isEmptySpace_ = false;
  std::map<std::string, bool> registeredIds_;
};

}  // namespace lq
