/*
 * Declares a scroll view of items, its scroll positions, and the two interfaces through which a
 * client fills and watches it. The data source gives counts and views, which it can get by
 * dequeuing from factories registered beforehand; the delegate can refuse highlighting and changes
 * of selection made by taps, and hears of views about to be shown. The view shares ownership of
 * its layout but holds both clients weakly, so one that is gone counts as absent. Queries such as
 * numberOfSections() can trigger the first load, and with it calls to the data source.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/IndexPath.h"
#include "kit/lists/CollectionViewCell.h"
#include "kit/lists/CollectionViewLayout.h"
#include "kit/lists/ScrollView.h"

namespace kit {

class CollectionView;

// One bit each, so a vertical and a horizontal position can be combined in one value;
// scrollToItemAtIndexPath() tests the bits one by one.
enum class CollectionViewScrollPosition : unsigned {
  None = 0,
  Top = 1,
  CenteredVertically = 2,
  Bottom = 4,
  Left = 8,
  CenteredHorizontally = 16,
  Right = 32,
};

// Each method has a default, so a source that overrides nothing gives one section with no items.
class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;
  virtual int64_t numberOfSectionsInCollectionView(CollectionView&) { return 1; }
  virtual int64_t numberOfItemsInSection(CollectionView&, int64_t section) { return (void)section, 0; }
  // Asked for an item in the bounds that has no view yet. Null logs a warning and leaves the item
  // without a view, so the next update asks again.
  virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) {
    return nullptr;
  }
  // Null is a normal answer here: the element is skipped with no warning.
  virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&,
                                                                                    const std::string& kind,
                                                                                    const IndexPath&) {
    (void)kind;
    return nullptr;
  }
};

// Permissions default to true and notices do nothing, so a delegate overrides just what it needs.
// The selection calls come from taps, not from selectItemAtIndexPath().
class CollectionViewDelegate : public ScrollViewDelegate {
 public:
  virtual bool shouldHighlightItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
  virtual bool shouldSelectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
  virtual bool shouldDeselectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
  virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
  virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
  virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
  // Called when the cell has left the view and lost its selection, but before it enters the reuse
  // pool.
  virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
  virtual void willDisplaySupplementaryView(CollectionView&, CollectionReusableView&, const std::string& kind,
                                            const IndexPath&) {
    (void)kind;
  }
};

// Items in sections placed by a layout object. Only the elements that meet the bounds have
// views; views that scroll out go to reuse pools by kind and identifier. Changes of items or
// sections reload the collection.
class CollectionView : public ScrollView {
 public:
  using CellFactory = std::function<std::shared_ptr<CollectionReusableView>()>;

  ~CollectionView() override;

  void initWithFrame(const Rect& frame) override;
  virtual void initWithFrame(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout);

  const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout, bool animated = false);

  // Null when no source is set or the source has been destroyed.
  std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<CollectionViewDataSource> d);
  std::shared_ptr<CollectionViewDelegate> delegate() const { return collectionDelegate_.lock(); }
  void setDelegate(std::weak_ptr<CollectionViewDelegate> d);
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);

  // Reuse: cells and supplementary views are made from their registered classes.
  void registerClass(const std::string& identifier, CellFactory factory);
  // For cells T must derive from CollectionViewCell, as dequeuing one checks for that type.
  template <class T>
  void registerClass(const std::string& identifier) {
    registerClass(identifier, [] { return makeReusable<T>(); });
  }
  void registerClassForSupplementaryViewOfKind(const std::string& kind, const std::string& identifier,
                                               CellFactory factory);
  template <class T>
  void registerClassForSupplementaryViewOfKind(const std::string& kind, const std::string& identifier) {
    registerClassForSupplementaryViewOfKind(kind, identifier, [] { return makeReusable<T>(); });
  }
  std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                             const IndexPath& ip);
  std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                 const std::string& identifier,
                                                                                 const IndexPath& ip);

  // Data.
  void reloadData();
  // The paths are not used: counts are read anew, so the data source must already hold the change.
  // The reload also clears the selection.
  void insertItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }
  void deleteItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }
  void reloadItemsAtIndexPaths(const std::vector<IndexPath>& ips);
  void insertSections(const std::vector<int64_t>&) { reloadData(); }
  void deleteSections(const std::vector<int64_t>&) { reloadData(); }
  void reloadSections(const std::vector<int64_t>&) { reloadData(); }
  void moveItemAtIndexPath(const IndexPath&, const IndexPath&) { reloadData(); }
  // Runs the updates, reloads once, then the completion (with true).
  void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
  int64_t numberOfSections();
  int64_t numberOfItemsInSection(int64_t section);

  // Visible elements.
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleItems();
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& ip);
  std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell);
  std::optional<IndexPath> indexPathForItemAtPoint(Point p);
  std::vector<std::shared_ptr<CollectionReusableView>> visibleSupplementaryViewsOfKind(const std::string& kind);
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& ip);

  // Selection.
  bool allowsSelection() const { return allowsSelection_; }
  // Affects taps only; the present selection stays, and selectItemAtIndexPath() still works.
  void setAllowsSelection(bool a) { allowsSelection_ = a; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  // Turning this off leaves several selected items as they are until the next selection drops the
  // others.
  void setAllowsMultipleSelection(bool a) { allowsMultipleSelection_ = a; }
  // No path clears the selection. An item without a view is only recorded, and its cell is marked
  // when it is made.
  void selectItemAtIndexPath(const std::optional<IndexPath>& ip, bool animated, CollectionViewScrollPosition position);
  void deselectItemAtIndexPath(const IndexPath& ip, bool animated);
  std::vector<IndexPath> indexPathsForSelectedItems() const;
  void scrollToItemAtIndexPath(const IndexPath& ip, CollectionViewScrollPosition position, bool animated);
  // A tap on an item as the user makes it; returns whether it was selected.
  bool tapItemForTests(const IndexPath& ip);

  void layoutSubviews() override;
  void touchesEnded(const std::vector<std::shared_ptr<Touch>>& touches, const Event* event) override;

 protected:
  void contentOffsetDidChange() override;

 private:
  // The frame starts empty because the layout's attributes are applied before the view is shown.
  template <class T>
  static std::shared_ptr<CollectionReusableView> makeReusable() {
    auto v = make<T>();
    v->initWithFrame({});
    return v;
  }
  // Names one element on screen; the kind keeps a cell and a supplementary view at the same index
  // path apart.
  struct Key {
    std::string kind;  // empty for cells
    IndexPath ip;
    // Compares the kind first, then the path, so cells come first in visible_, their kind being
    // empty.
    auto operator<=>(const Key&) const = default;
  };
  void ensurePrepared();
  void recycle(Key key);
  void recycleAll();
  void updateVisible();
  std::shared_ptr<CollectionReusableView> dequeue(const std::string& kind, const std::string& identifier);

  std::shared_ptr<CollectionViewLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
  std::shared_ptr<View> backgroundView_;
  bool allowsSelection_ = true, allowsMultipleSelection_ = false;
  // loaded_ is set by the first reloadData() and stays set; updating_ is true while
  // updateVisible() runs and stops nested runs.
  bool loaded_ = false, updating_ = false;
  // Items per section as of the last reload. Paths are checked against these, not against what the
  // data source would say now.
  std::vector<int64_t> counts_;
  // The bounds size at the last preparation; a different size makes the layout stale.
  Size preparedSize_;
  // Elements that have a view now. recycle() takes a view out of here before it puts it in pool_.
  std::map<Key, std::shared_ptr<CollectionReusableView>> visible_;
  std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> pool_;  // "kind/identifier"
  std::map<std::string, CellFactory> factories_;
  // In the order of selection and without duplicates; it may name items that have no view.
  std::vector<IndexPath> selected_;
};

}  // namespace kit
