/*
 * Computes the frame of each header, item and footer in one pass and answers later queries from
 * those stored results. prepareLayout walks the sections with a running position along the scroll
 * direction, asking the delegate for sizes and spacing and using the layout's own values where it
 * has no answer. The query methods only read what that pass stored, so they reflect the last
 * preparation. The property setters here invalidate the layout so that the next pass picks up the
 * new value.
 */
#include "kit/lists/CollectionViewFlowLayout.h"

#include <algorithm>

namespace kit {

void CollectionViewFlowLayout::setItemSize(Size s) {
  itemSize_ = s;
  invalidateLayout();
}
void CollectionViewFlowLayout::setMinimumLineSpacing(double s) {
  lineSpacing_ = s;
  invalidateLayout();
}
void CollectionViewFlowLayout::setMinimumInteritemSpacing(double s) {
  interitemSpacing_ = s;
  invalidateLayout();
}
void CollectionViewFlowLayout::setSectionInset(EdgeInsets i) {
  sectionInset_ = i;
  invalidateLayout();
}
void CollectionViewFlowLayout::setHeaderReferenceSize(Size s) {
  headerSize_ = s;
  invalidateLayout();
}
void CollectionViewFlowLayout::setFooterReferenceSize(Size s) {
  footerSize_ = s;
  invalidateLayout();
}
void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection d) {
  direction_ = d;
  invalidateLayout();
}

// Compares sizes only: scrolling moves the origin of the bounds and leaves the lines as they are,
// while a new size can change how many items fit on a line.
bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) {
  return newBounds.size != preparedFor_;
}

void CollectionViewFlowLayout::prepareLayout() {
  // Old results are dropped before the collection view is looked up, so a layout without one
  // reports no elements and a zero content size.
  sections_.clear();
  contentSize_ = {};
  auto cv = collectionView();
  if (!cv) return;
  preparedFor_ = cv->bounds().size;
  // A delegate that doesn't implement the flow interface gives null here, and each value below
  // then comes from the layout itself.
  auto flow = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(cv->delegate());
  bool vertical = direction_ == CollectionViewScrollDirection::Vertical;
  // Work in (across, along) coordinates: across the lines is the view's width when vertical.
  auto across = [&](Size s) { return vertical ? s.width : s.height; };
  auto along = [&](Size s) { return vertical ? s.height : s.width; };
  auto rect = [&](double a, double l, double aw, double lw) {
    return vertical ? Rect{a, l, aw, lw} : Rect{l, a, lw, aw};
  };
  double extent = across(cv->bounds().size);
  double pos = 0;  // along the scroll direction
  int64_t sections = cv->numberOfSections();
  for (int64_t s = 0; s < sections; ++s) {
    Section sec;
    EdgeInsets inset = flow ? flow->insetForSectionAtIndex(*cv, *this, s).value_or(sectionInset_) : sectionInset_;
    double lineSpacing =
        flow ? flow->minimumLineSpacingForSectionAtIndex(*cv, *this, s).value_or(lineSpacing_) : lineSpacing_;
    double itemSpacing = flow
                             ? flow->minimumInteritemSpacingForSectionAtIndex(*cv, *this, s).value_or(interitemSpacing_)
                             : interitemSpacing_;
    Size header = flow ? flow->referenceSizeForHeaderInSection(*cv, *this, s).value_or(headerSize_) : headerSize_;
    Size footer = flow ? flow->referenceSizeForFooterInSection(*cv, *this, s).value_or(footerSize_) : footerSize_;
    double insetBefore = vertical ? inset.top : inset.left, insetAfter = vertical ? inset.bottom : inset.right;
    double insetStart = vertical ? inset.left : inset.top, insetEnd = vertical ? inset.right : inset.bottom;

    // A header with no length along the scroll direction produces no attributes, so queries for it
    // return nullopt. The footer follows the same rule. Section insets are added even when the
    // section has no items.
    if (along(header) > 0) {
      sec.header = CollectionViewLayoutAttributes::forSupplementaryView(kCollectionElementKindSectionHeader, {s, 0},
                                                                        rect(0, pos, extent, along(header)));
      pos += along(header);
    }
    pos += insetBefore;
    double available = extent - insetStart - insetEnd;
    int64_t count = cv->numberOfItemsInSection(s);
    std::vector<Size> sizes;
    sizes.reserve(count);
    for (int64_t i = 0; i < count; ++i)
      sizes.push_back(flow ? flow->sizeForItemAtIndexPath(*cv, *this, {s, i}).value_or(itemSize_) : itemSize_);

    int64_t i = 0;
    bool firstLine = true;
    while (i < count) {
      // Fill a line.
      int64_t start = i;
      // The first item is taken without a fit test, so an item wider than the line still gets a
      // line of its own and the loop always advances.
      double used = across(sizes[i]);
      double lineLength = along(sizes[i]);
      ++i;
      // With 320 available, spacing 10 and items 100 wide, the sums are 100, 210 and 320, so three
      // fit. The small tolerance keeps floating-point rounding from pushing an exact fit to the
      // next line.
      while (i < count && used + itemSpacing + across(sizes[i]) <= available + 1e-9) {
        used += itemSpacing + across(sizes[i]);
        lineLength = std::max(lineLength, along(sizes[i]));
        ++i;
      }
      if (!firstLine) pos += lineSpacing;
      firstLine = false;
      int64_t n = i - start;
      double spacing = itemSpacing;
      double a = insetStart;
      if (n == 1) {
        // An item wider than the space overhangs both sides equally: 320 in 300 starts 10 before
        // the inset.
        a = insetStart + (available - across(sizes[start])) / 2;
      } else {
        // Removes the minimum gaps from the used length and shares all the free space among the n
        // - 1 gaps. Three items of 90 in 320 leave 50, so the gaps are 25 and the items start at
        // 0, 115 and 230. The single-item case is handled apart because it would divide by zero.
        double itemsWidth = used - itemSpacing * (n - 1);
        spacing = (available - itemsWidth) / (n - 1);
      }
      for (int64_t k = start; k < i; ++k) {
        double l = pos + (lineLength - along(sizes[k])) / 2;
        sec.items.push_back(
            CollectionViewLayoutAttributes::forCell({s, k}, rect(a, l, across(sizes[k]), along(sizes[k]))));
        a += across(sizes[k]) + spacing;
      }
      pos += lineLength;
    }
    pos += insetAfter;
    if (along(footer) > 0) {
      sec.footer = CollectionViewLayoutAttributes::forSupplementaryView(kCollectionElementKindSectionFooter, {s, 0},
                                                                        rect(0, pos, extent, along(footer)));
      pos += along(footer);
    }
    sections_.push_back(std::move(sec));
  }
  // Across the lines the content is exactly as wide as the view.
  contentSize_ = vertical ? Size{extent, pos} : Size{pos, extent};
}

// Tests every stored frame, in section order with header, items and footer in turn, so the cost
// grows with the total number of elements.
std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const Rect& rect) {
  std::vector<CollectionViewLayoutAttributes> out;
  for (const auto& sec : sections_) {
    if (sec.header && sec.header->frame.intersects(rect)) out.push_back(*sec.header);
    for (const auto& a : sec.items)
      if (a.frame.intersects(rect)) out.push_back(a);
    if (sec.footer && sec.footer->frame.intersects(rect)) out.push_back(*sec.footer);
  }
  return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& ip) {
  if (ip.section < 0 || ip.section >= static_cast<int64_t>(sections_.size())) return std::nullopt;
  const auto& items = sections_[ip.section].items;
  if (ip.row < 0 || ip.row >= static_cast<int64_t>(items.size())) return std::nullopt;
  return items[ip.row];
}

// Only the section of the index path matters, since a section has at most one header and one
// footer. An unknown kind gives nullopt.
std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, const IndexPath& ip) {
  if (ip.section < 0 || ip.section >= static_cast<int64_t>(sections_.size())) return std::nullopt;
  const auto& sec = sections_[ip.section];
  if (kind == kCollectionElementKindSectionHeader) return sec.header;
  if (kind == kCollectionElementKindSectionFooter) return sec.footer;
  return std::nullopt;
}

}  // namespace kit
