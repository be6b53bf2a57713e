/*
 * Shows a list of places under a fixed title strip and passes taps on. reloadSearchArray replaces
 * the view's own copy of the places, the table then takes its row count and cells from that copy,
 * and a tap hands the place to the delegate. Row numbers index the copy directly, so the copy and
 * the table have to change together.
 */
#include "booking/VZMapSearchResultView.h"

#include "booking/VZMapSearchResultCell.h"
#include "booking/VZMapSearchResultDelegate.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "ui/controls/VZFeedViews.h"

namespace {
constexpr double kHeaderHeight = 35;
}  // namespace

void VZMapSearchResultView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  const double screenWidth = kit::Screen::main().bounds().size.width;
  auto header = vzview::filled({0, 0, screenWidth, kHeaderHeight}, kit::Color::clearColor());
  auto title = vzlabel::make({15, 0, 120, kHeaderHeight}, 13, 0x666666);
  title->setText("附近地点");
  header->addSubview(title);
  auto line = vzfeed::strip(header, {0, 34.5, screenWidth, 0.5}, 0xDFDFDF);
  addSubview(header);

  searchTableView_ = kit::make<kit::TableView>();
  // A frame shorter than the 35-point header gives a table of height 0 instead of a negative one.
  searchTableView_->initWithFrame(
      {0, kHeaderHeight, frame.size.width, std::max(0.0, frame.size.height - kHeaderHeight)},
      kit::TableViewStyle::Plain);
  searchTableView_->setSeparatorColor(colorWithHex(0xDFDFDF));
  searchTableView_->registerClass<VZMapSearchResultCell>(VZMapSearchResultCell::kIdentifier);
  searchTableView_->setDataSource(weakSelf<VZMapSearchResultView>());
  searchTableView_->setDelegate(weakSelf<VZMapSearchResultView>());
  addSubview(searchTableView_);
}

void VZMapSearchResultView::layoutSubviews() {
  kit::View::layoutSubviews();
  const kit::Size size = bounds().size;
  // The table follows the view's size, so a height of 300 leaves it 265; the header keeps the
  // screen width it was made with.
  searchTableView_->setFrame({0, kHeaderHeight, size.width, std::max(0.0, size.height - kHeaderHeight)});
}

void VZMapSearchResultView::reloadSearchArray(const std::vector<AMapPOI>& array) {
  resultArray_.clear();
  resultArray_.insert(resultArray_.end(), array.begin(), array.end());
  // Must follow the refill, since the table reads its row count from resultArray_.
  searchTableView_->reloadData();
}

int64_t VZMapSearchResultView::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(resultArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZMapSearchResultView::cellForRowAtIndexPath(kit::TableView& table,
                                                                                 const kit::IndexPath& ip) {
  auto cell = std::static_pointer_cast<VZMapSearchResultCell>(
      table.dequeueReusableCellWithIdentifier(VZMapSearchResultCell::kIdentifier, ip));
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  const auto row = static_cast<size_t>(ip.row);
  // A row past the end still returns a cell, unfilled; ip goes along because row 0 gets the mark
  // for the current place.
  if (row < resultArray_.size()) cell->cellForObject(resultArray_[row], ip);
  return cell;
}

std::optional<double> VZMapSearchResultView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
  return VZMapSearchResultCell::kRowHeight;
}

void VZMapSearchResultView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  const auto row = static_cast<size_t>(ip.row);
  if (row >= resultArray_.size()) return;
  // A copy, because the delegate may answer the tap with reloadSearchArray, which clears the
  // vector a reference would point into.
  const AMapPOI poi = resultArray_[row];
  if (auto d = delegate()) d->clickItemResult(poi);
}
