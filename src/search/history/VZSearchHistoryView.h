#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/lists/TableView.h"
#include "kit/views/View.h"
#include "search/history/searchHistoryViewDelegate.h"
#include "ui/controls/VZMyVoucherSelectHeader.h"

// The search history of one kind as table rows, newest first, with a last row that clears it.
// A tap hands a text to the owner, a swipe deletes one entry, clearing asks first. Optionally a
// two-tab header switches between the post history and the user history. The tutorial list
// (kind 3) shows the video searches (kind 4) it lacks after its own and clears both.
class VZSearchHistoryView : public kit::View,
                            public kit::TableViewDataSource,
                            public kit::TableViewDelegate,
                            public selectedHeaderDelegate {
 public:
  void initWithFrame(const kit::Rect& frame, const std::optional<std::string>& text, bool isShowHeader);
  void initWithFrame(const kit::Rect& frame) override { initWithFrame(frame, std::nullopt, false); }

  std::shared_ptr<searchHistoryViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<searchHistoryViewDelegate> d) { delegate_ = std::move(d); }
  // The kind shown (a DBManager kind).
  int64_t searchType() const { return searchType_; }
  void setSearchType(int64_t kind) { searchType_ = kind; }
  int64_t selectIndex() const { return selectIndex_; }
  const std::vector<std::string>& resultArray() const { return resultArray_; }
  const std::shared_ptr<kit::TableView>& resultTableView() const { return resultTableView_; }
  const std::shared_ptr<VZMyVoucherSelectHeader>& headerView() const { return headerView_; }
  const std::optional<std::string>& searchText() const { return searchText_; }

  // Reads the rows from the store.
  void reloadData();
  // Saves the text in the history of the list's kind.
  void saveSearchHistory(const std::string& text);
  // Tells the owner, then asks "删除历史记录" before clearing.
  void clearButtonSelected();
  // Clears without asking.
  void clear();

  // selectedHeaderDelegate
  void didSelectedItemIndex(long index) override;
  // kit::TableViewDataSource
  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
  std::optional<bool> canEditRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
  void commitEditingStyle(kit::TableView& table, kit::TableViewCellEditingStyle style,
                          const kit::IndexPath& path) override;
  // kit::TableViewDelegate
  std::optional<double> heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(kit::TableView& table,
                                                                               const kit::IndexPath& path) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;

 private:
  std::weak_ptr<searchHistoryViewDelegate> delegate_;
  int64_t searchType_ = 0;
  bool showHeader_ = false;
  int64_t selectIndex_ = 0;
  std::vector<std::string> resultArray_;
  std::optional<std::string> searchText_;
  std::shared_ptr<kit::TableView> resultTableView_;
  std::shared_ptr<VZMyVoucherSelectHeader> headerView_;
};
