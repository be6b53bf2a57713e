#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/core/IndexPath.h"
#include "kit/core/Make.h"

namespace kit {

class CollectionView;

inline constexpr const char* kCollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* kCollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

enum class CollectionElementCategory : int { Cell = 0, SupplementaryView = 1, DecorationView = 2 };

// Where one element of a collection view goes.
struct CollectionViewLayoutAttributes {
  IndexPath indexPath;
  CollectionElementCategory representedElementCategory = CollectionElementCategory::Cell;
  std::string representedElementKind;  // for supplementary views
  Rect frame;
  double alpha = 1;
  bool hidden = false;
  long zIndex = 0;

  static CollectionViewLayoutAttributes forCell(const IndexPath& ip, Rect frame = {}) {
    return {ip, CollectionElementCategory::Cell, "", frame};
  }
  static CollectionViewLayoutAttributes forSupplementaryView(const std::string& kind, const IndexPath& ip,
                                                             Rect frame = {}) {
    return {ip, CollectionElementCategory::SupplementaryView, kind, frame};
  }
  Point center() const { return frame.center(); }
  Size size() const { return frame.size; }
};

// How a collection view places its elements. The collection view calls prepareLayout once after
// every invalidation (and at first use), then asks for the content size and the attributes of
// the elements in its visible rectangle.
class CollectionViewLayout : public Object {
 public:
  virtual void init() {}

  std::shared_ptr<CollectionView> collectionView() const { return collectionView_.lock(); }

  virtual void prepareLayout() {}
  virtual Size collectionViewContentSize() { return {}; }
  virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) {
    (void)rect;
    return {};
  }
  virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& ip) {
    (void)ip;
    return std::nullopt;
  }
  virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
      const std::string& kind, const IndexPath& ip) {
    (void)kind, (void)ip;
    return std::nullopt;
  }
  virtual bool shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) {
    (void)newBounds;
    return false;
  }
  virtual Point targetContentOffsetForProposedContentOffset(Point proposed, Point velocity) {
    (void)velocity;
    return proposed;
  }
  // The next layout pass prepares the layout again.
  virtual void invalidateLayout();
  bool isValidForTests() const { return valid_; }

 private:
  friend class CollectionView;
  std::weak_ptr<CollectionView> collectionView_;
  bool valid_ = false;
};

}  // namespace kit
