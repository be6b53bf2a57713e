/*
 * Shows the stored search texts of one kind in a table, with a last row that clears them.
 * initWithFrame only builds the views; reloadData fills resultArray_ from DBManager for the
 * current searchType_, and the table callbacks answer from that array. Tapping a text reports it
 * to the delegate, tapping the last row asks for confirmation before clear() deletes the stored
 * files, and deleting a single row writes the shortened list back. The optional header switches
 * searchType_ between two kinds.
 */
#include "search/history/VZSearchHistoryView.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "kit/controls/AlertView.h"
#include "kit/core/Guard.h"
#include "search/history/DBManager.h"
#include "search/history/VZHistoryCell.h"
#include "ui/controls/VZFeedViews.h"

namespace {
constexpr double kHeaderHeight = 44;
constexpr double kRowHeight = 42;
}  // namespace

void VZSearchHistoryView::initWithFrame(const kit::Rect& frame, const std::optional<std::string>& text,
                                        bool isShowHeader) {
  kit::View::initWithFrame(frame);
  showHeader_ = isShowHeader;
  selectIndex_ = 0;
  resultArray_.clear();
  searchText_ = text;
  const double width = frame.size.width;
  // Without a header the table fills the whole view. With one it starts at 44 + 15 = 59, so a
  // 500-point view leaves it 441.
  double top = 0;
  if (showHeader_) {
    headerView_ = kit::make<VZMyVoucherSelectHeader>();
    headerView_->initWithFrame({0, 0, width, kHeaderHeight}, {"帖子", "个人"});
    headerView_->setZoomCurrentSelectedTitle(true);
    headerView_->setIsNeedLineView(true);
    headerView_->bottomline()->setFrame({0, kHeaderHeight - 0.5, width, 0.5});
    headerView_->setDelegate(weakSelf<VZSearchHistoryView>());
    auto divider = vzfeed::strip(headerView_, {width / 2, 5, 0.5, 29}, 0xD6D6D6);
    addSubview(headerView_);
    top = kHeaderHeight + 15;
  }
  resultTableView_ = kit::make<kit::TableView>();
  resultTableView_->initWithFrame({0, top, width, frame.size.height - top}, kit::TableViewStyle::Plain);
  resultTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  resultTableView_->setBackgroundColor(kit::Color::whiteColor());
  resultTableView_->setShowsVerticalScrollIndicator(false);
  resultTableView_->setRowHeight(kRowHeight);
  resultTableView_->setDataSource(weakSelf<VZSearchHistoryView>());
  resultTableView_->setDelegate(weakSelf<VZSearchHistoryView>());
  addSubview(resultTableView_);
}

// Needs the table that initWithFrame creates. A kind without a readable history gives an empty
// list, and so an empty table.
void VZSearchHistoryView::reloadData() {
  auto store = DBManager::defaultDBManager();
  resultArray_ = store->getHistory(searchType_).value_or(std::vector<std::string>{});
  // Tutorials show the video history too, appended after their own texts and without repeats: a, b
  // and b, c give a, b, c. The order is therefore newest first only within each part.
  if (searchType_ == DBManager::kTutorials) {
    for (const std::string& text : store->getHistory(DBManager::kVideos).value_or(std::vector<std::string>{}))
      if (std::find(resultArray_.begin(), resultArray_.end(), text) == resultArray_.end()) resultArray_.push_back(text);
  }
  resultTableView_->reloadSections({0}, kit::TableViewRowAnimation::Automatic);
}

void VZSearchHistoryView::saveSearchHistory(const std::string& text) {
  DBManager::defaultDBManager()->saveSearchHistory(searchType_, text);
}

void VZSearchHistoryView::clearButtonSelected() {
  if (auto d = delegate()) d->clearHistory();
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("删除历史记录", "确定要删除历史记录吗？", {}, std::nullopt, {});
  alert->setTransitionStyle(kit::Alert::kTransitionBounce);
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
  // Deletion hangs on this button alone; cancelling leaves the array and the files untouched. The
  // weak pointer keeps the open alert from owning the view.
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default,
                            kit::guard(weakSelf<VZSearchHistoryView>(), [this] { clear(); }));
  alert->show();
}

void VZSearchHistoryView::clear() {
  resultArray_.clear();
  auto store = DBManager::defaultDBManager();
  store->deleteAllHistory(searchType_);
  // reloadData merges the video texts into the tutorials, so they would come back on the next load
  // if their file stayed.
  if (searchType_ == DBManager::kTutorials) store->deleteAllHistory(DBManager::kVideos);
  resultTableView_->reloadSections({0}, kit::TableViewRowAnimation::Automatic);
}

void VZSearchHistoryView::didSelectedItemIndex(long index) {
  selectIndex_ = index;
  // Tab 0 is pictures and tab 1 users; another index leaves the kind unchanged. The kind must be
  // set before reloadData, which reads by it.
  if (index == 0) searchType_ = DBManager::kPictures;
  if (index == 1) searchType_ = DBManager::kUsers;
  reloadData();
  if (auto d = delegate()) d->didSelectedResultIndex(index);
}

int64_t VZSearchHistoryView::numberOfRowsInSection(kit::TableView&, int64_t) {
  // The extra row is the clear row: three texts give four rows, while an empty history gives none,
  // so there is no clear row without something to clear.
  return resultArray_.empty() ? 0 : static_cast<int64_t>(resultArray_.size()) + 1;
}

std::shared_ptr<kit::TableViewCell> VZSearchHistoryView::cellForRowAtIndexPath(kit::TableView& table,
                                                                               const kit::IndexPath& path) {
  const auto row = static_cast<size_t>(path.row);
  // Rows below the array's size are texts; the one after them is the clear row, whose caption is
  // set when the cell is built and needs no refill.
  if (row < resultArray_.size()) {
    auto cell = vzcells::reusable<VZHistoryCell>(table, "hiscell");
    cell->fillCellWithObject(resultArray_[row], path.row);
    return cell;
  }
  auto cell = table.dequeueReusableCellWithIdentifier("clear");
  if (!cell) {
    cell = kit::make<VZClearCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "clear");
  }
  return cell;
}

std::optional<bool> VZSearchHistoryView::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
  // The clear row cannot be deleted.
  return static_cast<size_t>(path.row) < resultArray_.size();
}

void VZSearchHistoryView::commitEditingStyle(kit::TableView& table, kit::TableViewCellEditingStyle style,
                                             const kit::IndexPath& path) {
  const auto row = static_cast<size_t>(path.row);
  if (style != kit::TableViewCellEditingStyle::Delete || row >= resultArray_.size()) return;
  table.beginUpdates();
  // The array shrinks before the table is told, because the table's row count is taken from it.
  resultArray_.erase(resultArray_.begin() + static_cast<std::ptrdiff_t>(row));
  DBManager::defaultDBManager()->saveHistoryArray(searchType_, resultArray_);
  // Removing the last text takes the count from 2 rows to 0, as the clear row goes too. Deleting
  // one row would not match that, so the section is reloaded; otherwise exactly one row
  // disappears, for example 4 to 3.
  if (resultArray_.empty()) {
    table.reloadSections({0}, kit::TableViewRowAnimation::Automatic);
  } else {
    table.deleteRowsAtIndexPaths({path}, kit::TableViewRowAnimation::Automatic);
  }
  table.endUpdates();
}

std::optional<double> VZSearchHistoryView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
  return kRowHeight;
}

void VZSearchHistoryView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
  const auto row = static_cast<size_t>(path.row);
  // The same split as in cellForRowAtIndexPath: a row past the texts is the clear row.
  if (row < resultArray_.size()) {
    if (auto d = delegate()) d->didSelectedHistory(resultArray_[row], searchType_);
  } else {
    clearButtonSelected();
  }
}

std::optional<std::string> VZSearchHistoryView::titleForDeleteConfirmationButtonForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath&) {
  return "删除";
}

void VZSearchHistoryView::scrollViewDidScroll(kit::ScrollView&) {
  if (auto d = delegate()) d->scrollViewDidScroll();
}
