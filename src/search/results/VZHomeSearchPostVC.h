#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/SearchBar.h"
#include "ui/base/VZTableBaseVC.h"

class VZPostDetailItem;
class VZSearchService;

// The tutorials and tutorial videos found for the search words, one per row, with pull-to-refresh
// and load-more. The words can be changed in the bar on the navigation bar (a search saves them
// in the tutorial history); a row opens the tutorial page.
class VZHomeSearchPostVC : public VZTableBaseVC, public kit::SearchBarDelegate {
 public:
  static constexpr const char* kCellIdentifier = "courseCell";
  static constexpr const char* kKeySuffix = " 美甲教程 视频教程";
  static constexpr const char* kEmptyText = "未搜索到您想要的内容哦!~";

  ~VZHomeSearchPostVC() override;

  const std::optional<std::string>& searchText() const { return searchText_; }
  void setSearchText(std::optional<std::string> text) { searchText_ = std::move(text); }
  const std::vector<std::shared_ptr<VZPostDetailItem>>& dataArray() const { return dataArray_; }
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  // Made on first use, on the navigation bar.
  const std::shared_ptr<kit::SearchBar>& searchBar();

  void createModel() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;

  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

  void searchBarTextDidBeginEditing(kit::SearchBar& bar) override;
  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;
  void searchBarSearchButtonClicked(kit::SearchBar& bar) override;

 private:
  void request(bool loadMore);

  std::optional<std::string> searchText_;
  std::vector<std::shared_ptr<VZPostDetailItem>> dataArray_;
  std::shared_ptr<VZSearchService> searchService_;
  std::shared_ptr<kit::SearchBar> searchBar_;
};
