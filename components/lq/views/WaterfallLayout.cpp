/*
 * Computes the frame of every header, item and footer in one pass and answers later queries from
 * that stored result. prepareLayout asks the delegate for section values and item sizes, stacks
 * the sections downwards and fills the lists that the attribute queries read, so those answers are
 * as fresh as its last run. The property setters invalidate the layout only on a real change,
 * which lets a caller set the same values repeatedly at no cost.
 */
#include "lq/views/WaterfallLayout.h"

#include <algorithm>
#include <cmath>

#include "kit/core/Expects.h"
#include "kit/lists/CollectionView.h"

namespace lq {

namespace {

// Items per union rectangle: a rectangle query tests the runs, then only the items of the runs
// it meets.
constexpr std::size_t kRunLength = 20;

}  // namespace

void WaterfallLayout::setColumnCount(int64_t n) {
  // A count set here must be positive, while a delegate's count is raised to 1 in valuesFor
  // instead.
  LQ_EXPECTS(n > 0);
  if (n != columnCount_) columnCount_ = n, invalidateLayout();
}
void WaterfallLayout::setMinimumColumnSpacing(double s) {
  if (s != columnSpacing_) columnSpacing_ = s, invalidateLayout();
}
void WaterfallLayout::setMinimumInteritemSpacing(double s) {
  if (s != itemSpacing_) itemSpacing_ = s, invalidateLayout();
}
void WaterfallLayout::setSectionInset(kit::EdgeInsets i) {
  if (!(i == sectionInset_)) sectionInset_ = i, invalidateLayout();
}
void WaterfallLayout::setHeaderHeight(double h) {
  if (h != headerHeight_) headerHeight_ = h, invalidateLayout();
}
void WaterfallLayout::setFooterHeight(double h) {
  if (h != footerHeight_) footerHeight_ = h, invalidateLayout();
}
void WaterfallLayout::setFloorsColumnWidth(bool f) {
  if (f != floorsColumnWidth_) floorsColumnWidth_ = f, invalidateLayout();
}

WaterfallLayout::SectionValues WaterfallLayout::valuesFor(kit::CollectionView& cv, int64_t section) {
  SectionValues v{columnCount_, sectionInset_, columnSpacing_, itemSpacing_, headerHeight_, footerHeight_};
  if (auto d = delegate()) {
    // Only nullopt falls back to the layout's property; an answered 0 counts as an answer.
    v.columns = d->columnCountForSection(cv, *this, section).value_or(v.columns);
    v.inset = d->insetForSectionAtIndex(cv, *this, section).value_or(v.inset);
    v.columnSpacing = d->minimumColumnSpacingForSection(cv, *this, section).value_or(v.columnSpacing);
    v.itemSpacing = d->minimumInteritemSpacingForSection(cv, *this, section).value_or(v.itemSpacing);
    v.header = d->heightForHeaderInSection(cv, *this, section).value_or(v.header);
    v.footer = d->heightForFooterInSection(cv, *this, section).value_or(v.footer);
  }
  // With no columns the item width would divide by zero and prepareLayout would have no column to
  // place an item in.
  v.columns = std::max<int64_t>(v.columns, 1);
  return v;
}

double WaterfallLayout::itemWidthInSectionAtIndex(int64_t section) {
  auto cv = collectionView();
  if (!cv) return 0;
  const auto v = valuesFor(*cv, section);
  const double width = cv->bounds().size.width - v.inset.left - v.inset.right;
  // Three columns have two gaps between them, hence columns - 1. Insets or gaps wider than the
  // view give 0 rather than a negative width.
  const double w = (width - static_cast<double>(v.columns - 1) * v.columnSpacing) / static_cast<double>(v.columns);
  return std::max(0.0, floorsColumnWidth_ ? std::floor(w) : w);
}

void WaterfallLayout::prepareLayout() {
  // Cleared before the collection view is looked up, so a layout without one answers attribute
  // queries with nothing instead of old frames.
  all_.clear();
  items_.clear();
  headers_.clear();
  footers_.clear();
  runs_.clear();
  contentHeight_ = 0;
  auto cv = collectionView();
  if (!cv) return;
  contentWidth_ = cv->bounds().size.width;
  auto d = delegate();
  const int64_t sections = cv->numberOfSections();
  double top = 0;
  for (int64_t s = 0; s < sections; ++s) {
    const auto v = valuesFor(*cv, s);
    // This reads the section's values a second time, so a delegate has to answer the same both
    // times or widths and positions would disagree.
    const double itemWidth = itemWidthInSectionAtIndex(s);
    // Each section gets a slot even without a header or footer, which keeps the lists indexed by
    // section; an unused slot stays nullopt.
    headers_.emplace_back();
    footers_.emplace_back();
    items_.emplace_back();
    if (v.header > 0) {
      auto a = kit::CollectionViewLayoutAttributes::forSupplementaryView(kit::kCollectionElementKindSectionHeader,
                                                                         {s, 0}, {0, top, contentWidth_, v.header});
      headers_.back() = a;
      all_.push_back(a);
      top += v.header;
    }
    top += v.inset.top;
    // Holds the y at which the next item of each column goes; all start level below the top inset.
    std::vector<double> columns(static_cast<std::size_t>(v.columns), top);
    const int64_t count = cv->numberOfItemsInSection(s);
    for (int64_t i = 0; i < count; ++i) {
      // The shortest column; the leftmost of equal ones.
      std::size_t c = 0;
      for (std::size_t k = 1; k < columns.size(); ++k)
        if (columns[k] < columns[c]) c = k;
      kit::Size size = d ? d->sizeForItemAtIndexPath(*cv, *this, {s, i}) : kit::Size{};
      double height = size.height;
      // Keeps the aspect: a 200 by 100 item in a 178-point column becomes 89 high. A width of 0
      // has no aspect, so its height is taken as given.
      if (size.width > 0 && size.width != itemWidth) height = size.height * itemWidth / size.width;
      const double x = v.inset.left + static_cast<double>(c) * (itemWidth + v.columnSpacing);
      auto a = kit::CollectionViewLayoutAttributes::forCell({s, i}, {x, columns[c], itemWidth, height});
      items_.back().push_back(a);
      all_.push_back(a);
      // With two columns from y 0, spacing 10 and heights 100, 50 and 30, the columns stand at 110
      // and 60 after two items; the third goes into the second column at 60 and moves it to 100.
      columns[c] += height + v.itemSpacing;
    }
    double longest = *std::max_element(columns.begin(), columns.end());
    // Takes off the gap added after the last item, so 110 in that example ends at 100. An empty
    // section added no gap and keeps just its insets.
    if (count > 0) longest -= v.itemSpacing;
    top = longest + v.inset.bottom;
    if (v.footer > 0) {
      auto a = kit::CollectionViewLayoutAttributes::forSupplementaryView(kit::kCollectionElementKindSectionFooter,
                                                                         {s, 0}, {0, top, contentWidth_, v.footer});
      footers_.back() = a;
      all_.push_back(a);
      top += v.footer;
    }
  }
  contentHeight_ = top;
  for (std::size_t i = 0; i < all_.size(); i += kRunLength) {
    // A run is a half-open range of all_, headers and footers included: 45 elements give 0 to 20,
    // 20 to 40 and 40 to 45. The indices hold only until all_ is rebuilt, so both are made in the
    // same pass.
    Run run{all_[i].frame, i, std::min(all_.size(), i + kRunLength)};
    for (std::size_t k = i + 1; k < run.end; ++k) run.rect = run.rect.unionWith(all_[k].frame);
    runs_.push_back(run);
  }
}

kit::Size WaterfallLayout::collectionViewContentSize() {
  return {contentWidth_, contentHeight_};
}

std::vector<kit::CollectionViewLayoutAttributes> WaterfallLayout::layoutAttributesForElementsInRect(
    const kit::Rect& rect) {
  std::vector<kit::CollectionViewLayoutAttributes> out;
  for (const auto& run : runs_) {
    if (!run.rect.intersects(rect)) continue;
    // A union rectangle also covers gaps and neighbours, so each frame is still tested. Results
    // keep the order of all_.
    for (std::size_t k = run.begin; k < run.end; ++k)
      if (all_[k].frame.intersects(rect)) out.push_back(all_[k]);
  }
  return out;
}

std::optional<kit::CollectionViewLayoutAttributes> WaterfallLayout::layoutAttributesForItemAtIndexPath(
    const kit::IndexPath& ip) {
  // A path beyond the last prepared layout yields nullopt, for instance when items were added
  // since.
  if (ip.section < 0 || ip.section >= static_cast<int64_t>(items_.size())) return std::nullopt;
  const auto& section = items_[static_cast<std::size_t>(ip.section)];
  if (ip.row < 0 || ip.row >= static_cast<int64_t>(section.size())) return std::nullopt;
  return section[static_cast<std::size_t>(ip.row)];
}

std::optional<kit::CollectionViewLayoutAttributes> WaterfallLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, const kit::IndexPath& ip) {
  // Any kind other than the section header reads the footers, and the row is ignored.
  const auto& list = kind == kit::kCollectionElementKindSectionHeader ? headers_ : footers_;
  if (ip.section < 0 || ip.section >= static_cast<int64_t>(list.size())) return std::nullopt;
  return list[static_cast<std::size_t>(ip.section)];
}

bool WaterfallLayout::shouldInvalidateLayoutForBoundsChange(const kit::Rect& newBounds) {
  // prepareLayout takes only the width from the bounds, so scrolling or a change of height alone
  // keeps the stored frames.
  return newBounds.size.width != contentWidth_;
}

}  // namespace lq
