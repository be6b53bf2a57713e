/*
 * Declares a view that lists map places in a table it holds, acting as both the table's data
 * source and its delegate. The places live in the view by value, so a change to the caller's
 * vector after reloadSearchArray does not reach the rows. Row taps arrive through the table
 * callbacks, and the outside object is reached through a weak link.
 */
#pragma once

#include <memory>
#include <vector>

#include "amap/AMapSearchObj.h"
#include "kit/lists/TableView.h"
#include "kit/views/View.h"

class VZMapSearchResultDelegate;

// The places near the map's pin ("附近地点"), one row each; a tap reports the place.
class VZMapSearchResultView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void layoutSubviews() override;

  std::shared_ptr<VZMapSearchResultDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZMapSearchResultDelegate> d) { delegate_ = std::move(d); }
  // The rows become exactly the given places, in their order.
  void reloadSearchArray(const std::vector<AMapPOI>& array);
  const std::vector<AMapPOI>& resultArray() const { return resultArray_; }
  const std::shared_ptr<kit::TableView>& searchTableView() const { return searchTableView_; }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;

 private:
  // Weak, so the view does not keep its listener alive. delegate() gives null once that object is
  // gone, so test the result before use.
  std::weak_ptr<VZMapSearchResultDelegate> delegate_;
  std::vector<AMapPOI> resultArray_;
  std::shared_ptr<kit::TableView> searchTableView_;
};
