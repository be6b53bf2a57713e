/*
 * Shows a copy of the keyword tips in a plain table that fills the view. reloadSearchArray
 * replaces that copy and reloads the table, whose callbacks then read the row count and the cells
 * from it. Taps and scrolling go to the weakly held delegate and are dropped once it is gone.
 * initWithSearchViewFrame has to run first, because layout and reloading use the table it creates.
 */
#include "booking/VZSearchResultView.h"

#include "booking/VZMapSearchResultCell.h"
#include "booking/VZMapSearchResultDelegate.h"
#include "foundation/views/UIColor+Hex.h"

void VZSearchResultView::initWithSearchViewFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  searchTableView_ = kit::make<kit::TableView>();
  searchTableView_->initWithFrame(bounds(), kit::TableViewStyle::Plain);
  searchTableView_->setSeparatorColor(colorWithHex(0xDFDFDF));
  searchTableView_->registerClass<VZMapSearchResultCell>(VZMapSearchResultCell::kIdentifier);
  searchTableView_->setDataSource(weakSelf<VZSearchResultView>());
  searchTableView_->setDelegate(weakSelf<VZSearchResultView>());
  addSubview(searchTableView_);
}

void VZSearchResultView::layoutSubviews() {
  kit::View::layoutSubviews();
  searchTableView_->setFrame(bounds());
}

void VZSearchResultView::reloadSearchArray(const std::vector<AMapTip>& array) {
  searchArray_.clear();
  searchArray_.insert(searchArray_.end(), array.begin(), array.end());
  searchTableView_->reloadData();
}

int64_t VZSearchResultView::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(searchArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZSearchResultView::cellForRowAtIndexPath(kit::TableView& table,
                                                                              const kit::IndexPath& ip) {
  auto cell = std::static_pointer_cast<VZMapSearchResultCell>(
      table.dequeueReusableCellWithIdentifier(VZMapSearchResultCell::kIdentifier, ip));
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  const auto row = static_cast<size_t>(ip.row);
  // A row past the end leaves the dequeued cell unfilled; a negative row becomes a huge size_t and
  // fails the same test.
  if (row < searchArray_.size()) cell->cellForSearchObject(searchArray_[row]);
  return cell;
}

std::optional<double> VZSearchResultView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
  return VZMapSearchResultCell::kRowHeight;
}

void VZSearchResultView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  const auto row = static_cast<size_t>(ip.row);
  if (row >= searchArray_.size()) return;
  // Copied, since a delegate that calls reloadSearchArray while handling the tap would clear the
  // vector and leave a reference dangling.
  const AMapTip tip = searchArray_[row];
  if (auto d = delegate()) d->clickItemSearch(tip);
}

void VZSearchResultView::scrollViewDidScroll(kit::ScrollView& scrollView) {
  // Offset 0, the list at its top, is not reported; a negative offset from a pull past the top is.
  if (scrollView.contentOffset().y == 0) return;
  if (auto d = delegate()) d->tableviewIsScrollview();
}
