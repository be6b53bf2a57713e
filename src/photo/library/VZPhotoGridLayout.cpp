#include "photo/library/VZPhotoGridLayout.h"

#include <algorithm>
#include <cmath>

#include "kit/lists/CollectionView.h"

void VZPhotoGridLayout::placeFromTheLeft(kit::CollectionViewLayoutAttributes& cell) const {
  if (cell.representedElementCategory != kit::CollectionElementCategory::Cell) return;
  auto view = collectionView();
  if (!view) return;
  const kit::EdgeInsets inset = sectionInset();
  const double side = itemSize().width, spacing = minimumInteritemSpacing();
  const double available = view->bounds().width() - inset.left - inset.right;
  if (side <= 0) return;
  const auto perRow =
      std::max<int64_t>(1, static_cast<int64_t>(std::floor((available + spacing) / (side + spacing) + 1e-9)));
  const int64_t column = cell.indexPath.item() % perRow;
  cell.frame.origin.x = inset.left + static_cast<double>(column) * (side + spacing);
}

std::vector<kit::CollectionViewLayoutAttributes> VZPhotoGridLayout::layoutAttributesForElementsInRect(
    const kit::Rect& rect) {
  // The flow layout answers by its own positions, which differ from the drawn ones in a short row:
  // ask it for the whole width of the rows the rect crosses, then keep what is drawn in the rect,
  // so that a tap finds the cell drawn under it.
  const kit::Rect rows{-1e9, rect.origin.y, 2e9, rect.size.height};
  std::vector<kit::CollectionViewLayoutAttributes> placed;
  for (auto& a : kit::CollectionViewFlowLayout::layoutAttributesForElementsInRect(rows)) {
    placeFromTheLeft(a);
    if (a.frame.intersects(rect)) placed.push_back(a);
  }
  return placed;
}

std::optional<kit::CollectionViewLayoutAttributes> VZPhotoGridLayout::layoutAttributesForItemAtIndexPath(
    const kit::IndexPath& ip) {
  auto a = kit::CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(ip);
  if (a) placeFromTheLeft(*a);
  return a;
}
