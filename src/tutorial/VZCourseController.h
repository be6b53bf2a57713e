#pragma once

#include <memory>
#include <vector>

#include "kit/lists/TableView.h"
#include "ui/base/VZTableBaseVC.h"
#include "ui/search/VZBaseSearchHeaderViewDelegate.h"

class VZBaseSearchHeaderView;
class VZPostDetailItem;
class VZSearchService;

// The tutorial list: the tutorials of a fixed search, page by page, each row opening the tutorial
// page; a search bar in the navigation bar leads to the tutorial search. Every page shown is
// indexed in the system search (a refresh first empties that index).
class VZCourseController : public VZTableBaseVC, public VZBaseSearchHeaderViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "cellIdentifier";
  static constexpr const char* kSearchKey = "美甲教程 视频教程";

  ~VZCourseController() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void loadData() override;
  void loadMoreData() override;
  void scrollToTop() override;
  void createSearchView();
  void searchHeaderTap() override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  const std::vector<std::shared_ptr<VZPostDetailItem>>& dataArray() const { return dataArray_; }
  const std::shared_ptr<VZBaseSearchHeaderView>& searchHeaderView() const { return searchHeaderView_; }

 private:
  void request(bool loadMore);

  std::shared_ptr<VZSearchService> searchService_;
  std::vector<std::shared_ptr<VZPostDetailItem>> dataArray_;
  std::shared_ptr<VZBaseSearchHeaderView> searchHeaderView_;
};
