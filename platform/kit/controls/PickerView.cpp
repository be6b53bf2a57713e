/*
 * Shows columns of rows from a data source, with the chosen row of each column on the middle line.
 * selected_ holds one row index per column, while counts, titles and sizes are asked for afresh
 * when needed. Drawing and selectRow first bring selected_ to the current column count. A tap is
 * converted to a row offset and goes through chooseRow, which, unlike selectRow, tells the
 * delegate.
 */
#include "kit/controls/PickerView.h"

#include <algorithm>
#include <cmath>

#include "kit/graphics/GraphicsContext.h"
#include "kit/text/Font.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Touch.h"

namespace kit {

long PickerView::numberOfComponents() const {
  auto ds = dataSource();
  // The data source takes a non-const picker, hence the cast in this const method; a negative
  // count is treated as 0.
  return ds ? std::max(0L, ds->numberOfComponentsInPickerView(const_cast<PickerView&>(*this))) : 0;
}

long PickerView::numberOfRowsInComponent(long component) const {
  auto ds = dataSource();
  if (!ds || component < 0 || component >= numberOfComponents()) return 0;
  return std::max(0L, ds->numberOfRowsInComponent(const_cast<PickerView&>(*this), component));
}

std::string PickerView::titleForRow(long row, long component) {
  if (auto d = delegate()) {
    // An attributed title wins over a plain one; "?" stands in when the delegate gives neither.
    if (auto a = d->attributedTitleForRow(*this, row, component)) return a->string();
    if (auto t = d->titleForRow(*this, row, component)) return *t;
  }
  return "?";
}

double PickerView::rowHeightForComponent(long component) {
  if (auto d = delegate())
    if (auto h = d->rowHeightForComponent(*this, component)) return *h;
  return 32;
}

void PickerView::reloadAllComponents() {
  long n = numberOfComponents();
  // Columns that remain keep their row and new ones start at row 0; reloadComponent then pulls
  // each back into its column's present range.
  selected_.resize(static_cast<size_t>(n), 0);
  for (long c = 0; c < n; ++c) reloadComponent(c);
}

void PickerView::reloadComponent(long component) {
  if (component < 0 || component >= static_cast<long>(selected_.size())) return;
  long rows = numberOfRowsInComponent(component);
  auto& s = selected_[static_cast<size_t>(component)];
  s = rows == 0 ? 0 : std::clamp(s, 0L, rows - 1);
  setNeedsDisplay();
}

long PickerView::selectedRowInComponent(long component) const {
  if (component < 0 || component >= static_cast<long>(selected_.size())) return -1;
  // A column without rows has index 0 stored, so the row count is checked to report no selection.
  if (numberOfRowsInComponent(component) == 0) return -1;
  return selected_[static_cast<size_t>(component)];
}

void PickerView::selectRow(long row, long component, bool) {
  // The column count may have changed since the last reload, and the index check below relies on
  // the size of selected_.
  if (static_cast<long>(selected_.size()) != numberOfComponents()) reloadAllComponents();
  if (component < 0 || component >= static_cast<long>(selected_.size())) return;
  long rows = numberOfRowsInComponent(component);
  // A row out of range leaves the selection as it was.
  if (row < 0 || row >= rows) return;
  selected_[static_cast<size_t>(component)] = row;
  setNeedsDisplay();
}

void PickerView::chooseRow(long row, long component) {
  selectRow(row, component, true);
  // Reading the selection back shows whether selectRow took the row: asking for row 7 of a
  // five-row column standing at 2 reads back 2, and the delegate is not told.
  if (selectedRowInComponent(component) != row) return;
  auto keep = self<PickerView>();
  if (auto d = delegate()) d->didSelectRow(*this, row, component);
}

Rect PickerView::rectForComponent(long component) {
  const long n = numberOfComponents();
  if (component < 0 || component >= n) return {};
  const Rect b = bounds();
  std::vector<double> widths;
  double total = 0;
  auto d = delegate();
  for (long c = 0; c < n; ++c) {
    std::optional<double> w = d ? d->widthForComponent(*this, c) : std::nullopt;
    // Columns without a positive width get an equal share of the bounds, not of the space left
    // over. In bounds 320 wide, a column of 100 and one without a width take 100 and 160, and the
    // pair is centred from x = 30.
    widths.push_back(w && *w > 0 ? *w : b.width() / static_cast<double>(n));
    total += widths.back();
  }
  double x = b.x() + (b.width() - total) / 2;
  for (long c = 0; c < component; ++c) x += widths[static_cast<size_t>(c)];
  return {x, b.y(), widths[static_cast<size_t>(component)], b.height()};
}

void PickerView::drawRect(const Rect&) {
  auto* gc = GraphicsContext::current();
  if (!gc) return;
  if (static_cast<long>(selected_.size()) != numberOfComponents()) reloadAllComponents();
  const Rect b = bounds();
  const double middle = b.midY();
  gc->save();
  gc->clipToRect(b);
  const Font font = Font::system(17);
  for (long c = 0; c < numberOfComponents(); ++c) {
    const Rect wheel = rectForComponent(c);
    const double h = rowHeightForComponent(c);
    const long rows = numberOfRowsInComponent(c);
    const long chosen = selectedRowInComponent(c);
    // Skipping such a column also protects the division by h below.
    if (h <= 0) continue;
    gc->setFillColor(Color{0.8, 0.8, 0.8, 1});
    gc->fillRect({wheel.x(), middle - h / 2 - 0.5, wheel.width(), 0.5});
    gc->fillRect({wheel.x(), middle + h / 2, wheel.width(), 0.5});
    if (rows == 0 || chosen < 0) continue;
    // Rows to try on each side of the middle. Bounds 216 high with rows of 32 give 3.375, rounded
    // up to 4; rows that do not fit are dropped further down.
    const long reach = static_cast<long>(std::ceil(b.height() / 2 / h));
    for (long k = -reach; k <= reach; ++k) {
      const long row = chosen + k;
      if (row < 0 || row >= rows) continue;
      AttributedString text(titleForRow(row, c));
      if (auto d = delegate())
        if (auto a = d->attributedTitleForRow(*this, row, c)) text = *a;
      // The height is left open so that the measured line height can centre the text on its row;
      // the 8 taken off the width matches the margin of 4 on each side.
      TextLayoutOptions options;
      options.numberOfLines = 1;
      options.lineBreakMode = LineBreakMode::TruncateTail;
      options.alignment = TextAlignment::Center;
      options.maxSize = {wheel.width() - 8, 0};
      const double textHeight = TextMeasurer::current().measure(text, font, options).size.height;
      const double rowMiddle = middle + static_cast<double>(k) * h;
      // A row the wheel's edge would cut turns out of sight instead.
      if (rowMiddle - textHeight / 2 < b.minY() || rowMiddle + textHeight / 2 > b.maxY()) continue;
      gc->save();
      gc->setFillColor(k == 0 ? Color{0, 0, 0, 1} : Color{0.6, 0.6, 0.6, 1});
      gc->drawText(text, {wheel.x() + 4, rowMiddle - textHeight / 2, wheel.width() - 8, textHeight}, font, options);
      gc->restore();
    }
  }
  gc->restore();
}

void PickerView::touchesEnded(const TouchList& touches, const Event*) {
  if (touches.empty()) return;
  auto keep = self<PickerView>();
  const Point p = touches.front()->locationInView(this);
  for (long c = 0; c < numberOfComponents(); ++c) {
    const Rect wheel = rectForComponent(c);
    // The right edge is excluded, so a tap where two columns meet belongs to the right one.
    if (p.x < wheel.minX() || p.x >= wheel.maxX()) continue;
    const double h = rowHeightForComponent(c);
    const long chosen = selectedRowInComponent(c);
    if (h <= 0 || chosen < 0) return;
    // Rounds to the nearest row: with the middle at 108 and rows of 32, a tap at y = 150 gives 42
    // / 32 = 1.3, one row further down. Offset 0 is the chosen row and is not reported again; a
    // tap beyond the last row is turned down by selectRow.
    const long k = std::lround((p.y - bounds().midY()) / h);
    if (k != 0) chooseRow(chosen + k, c);
    return;
  }
}

}  // namespace kit
