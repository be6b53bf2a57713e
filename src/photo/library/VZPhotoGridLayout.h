#pragma once

#include <optional>
#include <vector>

#include "kit/lists/CollectionViewFlowLayout.h"

// The photo picker's grid: the flow layout's pictures in rows, every row filled from the left with
// the minimum spacing, a short last row as well (the flow layout spreads a row's pictures over the
// whole width, which leaves wide gaps in a row of two or three).
class VZPhotoGridLayout : public kit::CollectionViewFlowLayout {
 public:
  std::vector<kit::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const kit::Rect& rect) override;
  std::optional<kit::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
      const kit::IndexPath& ip) override;

 private:
  // The cell's frame: its row as the flow layout gives it, its column from the left.
  void placeFromTheLeft(kit::CollectionViewLayoutAttributes& cell) const;
};
