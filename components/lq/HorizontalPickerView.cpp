/*
 * Shows a data source's views side by side and shifts them all so that the selected one lies in
 * the selection slot. The rows exist only after reloadData, so selecting before it does nothing. A
 * tap and a direct call both go through selectRow, which moves the rows and then tells the
 * delegate.
 */
#include "lq/HorizontalPickerView.h"

#include <cmath>

#include "kit/views/TapGestureRecognizer.h"

namespace lq {

void HorizontalPickerView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setClipsToBounds(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // Held weakly, so the handler does not keep the picker alive.
  auto weak = weakSelf<HorizontalPickerView>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    auto self = weak.lock();
    if (!self || g.state() != kit::GestureRecognizerState::Ended) return;
    for (size_t i = 0; i < self->rows_.size(); ++i) {
      const auto& row = self->rows_[i];
      // Rows are direct subviews, so their frames and this location share the picker's
      // coordinates.
      if (row->frame().contains(g.locationInView(self.get()))) {
        self->selectRow(static_cast<int64_t>(i));
        return;
      }
    }
  });
  addGestureRecognizer(tap);
}

void HorizontalPickerView::setTransparentBackground(bool t) {
  transparent_ = t;
  if (t) setBackgroundColor(kit::Color::clearColor());
}

void HorizontalPickerView::reloadData() {
  for (auto& r : rows_) r->removeFromSuperview();
  rows_.clear();
  auto source = dataSource();
  if (!source) return;
  const int64_t count = source->numberOfRowsInPickerView(*this);
  for (int64_t i = 0; i < count; ++i) {
    auto view = source->pickerViewViewForRow(*this, i);
    // An empty view stands in for a missing one, so that an index in rows_ stays the row number.
    if (!view) view = kit::make<kit::View>();
    rows_.push_back(view);
    addSubview(view);
  }
  layoutRows();
}

void HorizontalPickerView::layoutRows() {
  auto source = dataSource();
  if (!source) return;
  const kit::Rect slot = source->rectForSelectionInPickerView(*this);
  const double w = source->rowWidthForPickerView(*this), h = source->rowHeightForPickerView(*this);
  for (size_t i = 0; i < rows_.size(); ++i) {
    // With the slot at 100, a width of 50 and row 2 selected, rows 0, 2 and 3 start at 0, 100 and
    // 150. Both indexes become doubles first, as an unsigned difference would wrap for rows left
    // of the selection.
    const double x = slot.x() + (static_cast<double>(i) - static_cast<double>(selectedRow_)) * w;
    rows_[i]->setFrame({x, slot.y(), w, h});
  }
}

void HorizontalPickerView::selectRow(int64_t row) {
  if (row < 0 || row >= static_cast<int64_t>(rows_.size())) return;
  selectedRow_ = row;
  layoutRows();
  if (auto d = delegate()) d->pickerViewDidSelectRow(*this, row);
}

}  // namespace lq
