#include "kit/controls/PickerView.h"

#include <algorithm>

namespace kit {

long PickerView::numberOfComponents() const {
  auto ds = dataSource();
  return ds ? std::max(0L, ds->numberOfComponentsInPickerView(const_cast<PickerView&>(*this))) : 0;
}

long PickerView::numberOfRowsInComponent(long component) const {
  auto ds = dataSource();
  if (!ds || component < 0 || component >= numberOfComponents()) return 0;
  return std::max(0L, ds->numberOfRowsInComponent(const_cast<PickerView&>(*this), component));
}

std::string PickerView::titleForRow(long row, long component) {
  if (auto d = delegate()) {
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
  if (numberOfRowsInComponent(component) == 0) return -1;
  return selected_[static_cast<size_t>(component)];
}

void PickerView::selectRow(long row, long component, bool) {
  if (static_cast<long>(selected_.size()) != numberOfComponents()) reloadAllComponents();
  if (component < 0 || component >= static_cast<long>(selected_.size())) return;
  long rows = numberOfRowsInComponent(component);
  if (row < 0 || row >= rows) return;
  selected_[static_cast<size_t>(component)] = row;
  setNeedsDisplay();
}

void PickerView::chooseRow(long row, long component) {
  selectRow(row, component, true);
  if (selectedRowInComponent(component) != row) return;
  auto keep = self<PickerView>();
  if (auto d = delegate()) d->didSelectRow(*this, row, component);
}

}  // namespace kit
