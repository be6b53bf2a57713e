#pragma once

#include <vector>

#include "kit/lists/CollectionView.h"
#include "kit/lists/CollectionViewLayout.h"

namespace kit {

class CollectionViewFlowLayout;

enum class CollectionViewScrollDirection : int { Vertical = 0, Horizontal = 1 };

// The flow layout's questions to the collection view's delegate; unanswered ones take the
// layout's own values.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
 public:
  virtual std::optional<Size> sizeForItemAtIndexPath(CollectionView&, CollectionViewLayout&, const IndexPath&) {
    return std::nullopt;
  }
  virtual std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, CollectionViewLayout&, int64_t) {
    return std::nullopt;
  }
  virtual std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewLayout&, int64_t) {
    return std::nullopt;
  }
  virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewLayout&,
                                                                         int64_t) {
    return std::nullopt;
  }
  virtual std::optional<Size> referenceSizeForHeaderInSection(CollectionView&, CollectionViewLayout&, int64_t) {
    return std::nullopt;
  }
  virtual std::optional<Size> referenceSizeForFooterInSection(CollectionView&, CollectionViewLayout&, int64_t) {
    return std::nullopt;
  }
};

// Items in lines across the scroll direction, line after line, section after section: a
// section's header, its inset, its lines and its footer. A line with several items is spread
// to the full width (the spacing between items grows); a line with one item centres it; items
// are centred across their line.
class CollectionViewFlowLayout : public CollectionViewLayout {
 public:
  Size itemSize() const { return itemSize_; }
  void setItemSize(Size s);
  Size estimatedItemSize() const { return estimatedItemSize_; }
  void setEstimatedItemSize(Size s) { estimatedItemSize_ = s; }
  double minimumLineSpacing() const { return lineSpacing_; }
  void setMinimumLineSpacing(double s);
  double minimumInteritemSpacing() const { return interitemSpacing_; }
  void setMinimumInteritemSpacing(double s);
  EdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(EdgeInsets i);
  Size headerReferenceSize() const { return headerSize_; }
  void setHeaderReferenceSize(Size s);
  Size footerReferenceSize() const { return footerSize_; }
  void setFooterReferenceSize(Size s);
  CollectionViewScrollDirection scrollDirection() const { return direction_; }
  void setScrollDirection(CollectionViewScrollDirection d);

  void prepareLayout() override;
  Size collectionViewContentSize() override { return contentSize_; }
  std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) override;
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& ip) override;
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
      const std::string& kind, const IndexPath& ip) override;
  bool shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) override;

 private:
  struct Section {
    std::optional<CollectionViewLayoutAttributes> header, footer;
    std::vector<CollectionViewLayoutAttributes> items;
  };
  Size itemSize_{50, 50}, estimatedItemSize_;
  double lineSpacing_ = 10, interitemSpacing_ = 10;
  EdgeInsets sectionInset_;
  Size headerSize_, footerSize_;
  CollectionViewScrollDirection direction_ = CollectionViewScrollDirection::Vertical;
  std::vector<Section> sections_;
  Size contentSize_;
  Size preparedFor_;
};

}  // namespace kit
