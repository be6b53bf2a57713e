/*
 * Declares a view that is the data source and delegate of its own table, so rows, heights, taps
 * and scrolling are answered in one place from one stored list. An owner initialises it with a
 * frame, sets the delegate and passes new tips through reloadSearchArray.
 */
#pragma once

#include <memory>
#include <vector>

#include "amap/AMapSearchObj.h"
#include "kit/lists/TableView.h"
#include "kit/views/View.h"

// A forward declaration is enough for the weak_ptr here; calling the delegate needs the full type,
// which the .cpp includes.
class VZSearchResultDelegate;

// The keyword tips of the map's search bar, one row each; a tap reports the tip, and scrolling
// tells the delegate (which then closes the keyboard).
class VZSearchResultView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  void initWithSearchViewFrame(const kit::Rect& frame);
  void layoutSubviews() override;

  std::shared_ptr<VZSearchResultDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSearchResultDelegate> d) { delegate_ = std::move(d); }
  void reloadSearchArray(const std::vector<AMapTip>& array);
  const std::vector<AMapTip>& searchArray() const { return searchArray_; }
  const std::shared_ptr<kit::TableView>& searchTableView() const { return searchTableView_; }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;

 private:
  std::weak_ptr<VZSearchResultDelegate> delegate_;
  // Element n is table row n, so a change here must be followed by reloadData, as in
  // reloadSearchArray.
  std::vector<AMapTip> searchArray_;
  std::shared_ptr<kit::TableView> searchTableView_;
};
