#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/lists/CollectionViewLayout.h"

namespace lq {

class WaterfallLayout;

// What the waterfall layout asks of its collection view's owner. The item size is required; the
// per-section values fall back to the layout's own properties when not answered.
class WaterfallLayoutDelegate {
 public:
  virtual ~WaterfallLayoutDelegate() = default;
  // The item's size at any width: the layout keeps the aspect, scaling the height to the column.
  virtual kit::Size sizeForItemAtIndexPath(kit::CollectionView& collectionView, WaterfallLayout& layout,
                                           const kit::IndexPath& indexPath) = 0;
  virtual std::optional<int64_t> columnCountForSection(kit::CollectionView&, WaterfallLayout&, int64_t) {
    return std::nullopt;
  }
  virtual std::optional<kit::EdgeInsets> insetForSectionAtIndex(kit::CollectionView&, WaterfallLayout&, int64_t) {
    return std::nullopt;
  }
  virtual std::optional<double> minimumColumnSpacingForSection(kit::CollectionView&, WaterfallLayout&, int64_t) {
    return std::nullopt;
  }
  virtual std::optional<double> minimumInteritemSpacingForSection(kit::CollectionView&, WaterfallLayout&, int64_t) {
    return std::nullopt;
  }
  virtual std::optional<double> heightForHeaderInSection(kit::CollectionView&, WaterfallLayout&, int64_t) {
    return std::nullopt;
  }
  virtual std::optional<double> heightForFooterInSection(kit::CollectionView&, WaterfallLayout&, int64_t) {
    return std::nullopt;
  }
};

// Columns of equal width per section. Each item is its column's width wide and goes into the
// shortest column (the leftmost of equal ones); a section starts below the longest column of the
// one before, with its header (a supplementary view of kind kCollectionElementKindSectionHeader)
// above its inset and its footer below. Attributes for a rectangle are found through the union
// rectangles of runs of items, not by scanning every item.
class WaterfallLayout : public kit::CollectionViewLayout {
 public:
  std::shared_ptr<WaterfallLayoutDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<WaterfallLayoutDelegate> d) { delegate_ = std::move(d); }

  int64_t columnCount() const { return columnCount_; }
  void setColumnCount(int64_t n);
  double minimumColumnSpacing() const { return columnSpacing_; }
  void setMinimumColumnSpacing(double s);
  double minimumInteritemSpacing() const { return itemSpacing_; }
  void setMinimumInteritemSpacing(double s);
  kit::EdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(kit::EdgeInsets i);
  double headerHeight() const { return headerHeight_; }
  void setHeaderHeight(double h);
  double footerHeight() const { return footerHeight_; }
  void setFooterHeight(double h);
  // Column widths rounded down to whole points (the columns keep their spacing; what is left over
  // stays at the right edge).
  bool floorsColumnWidth() const { return floorsColumnWidth_; }
  void setFloorsColumnWidth(bool f);

  // The width of one column of the section for the collection view's current width.
  double itemWidthInSectionAtIndex(int64_t section);

  void prepareLayout() override;
  kit::Size collectionViewContentSize() override;
  std::vector<kit::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const kit::Rect& rect) override;
  std::optional<kit::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
      const kit::IndexPath& ip) override;
  std::optional<kit::CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
      const std::string& kind, const kit::IndexPath& ip) override;
  bool shouldInvalidateLayoutForBoundsChange(const kit::Rect& newBounds) override;

  // Every element in order (sections, header, items, footer): the plain scan the rectangle
  // query must agree with.
  const std::vector<kit::CollectionViewLayoutAttributes>& allAttributesForTests() const { return all_; }

 private:
  struct SectionValues {
    int64_t columns;
    kit::EdgeInsets inset;
    double columnSpacing, itemSpacing, header, footer;
  };
  SectionValues valuesFor(kit::CollectionView& cv, int64_t section);

  std::weak_ptr<WaterfallLayoutDelegate> delegate_;
  int64_t columnCount_ = 2;
  double columnSpacing_ = 10, itemSpacing_ = 10, headerHeight_ = 0, footerHeight_ = 0;
  kit::EdgeInsets sectionInset_{};
  bool floorsColumnWidth_ = false;

  double contentHeight_ = 0, contentWidth_ = 0;
  std::vector<kit::CollectionViewLayoutAttributes> all_;
  std::vector<std::vector<kit::CollectionViewLayoutAttributes>> items_;  // by section
  std::vector<std::optional<kit::CollectionViewLayoutAttributes>> headers_, footers_;
  struct Run {
    kit::Rect rect;
    std::size_t begin, end;  // into all_
  };
  std::vector<Run> runs_;
};

}  // namespace lq
