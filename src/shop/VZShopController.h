/*
 * Lets one page act as data source and delegate of the segment bar, as delegate of the search bar
 * and as receiver of the keyword typed on the search page. The getters expose state that the page
 * changes itself through those callbacks. The services, the area list and the filter panel are
 * only forward declared, since shared pointers to them are enough here, while the interfaces the
 * class derives from need their full headers.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/SearchBar.h"
#include "search/bar/VZSearchTextDelegate.h"
#include "ui/base/VZTableBaseVC.h"
#include "ui/controls/VZExtendSegmentView.h"

class VZCompoundListView;
class VZFilterStoreView;
class VZSearchService;
class VZShopProfileItem;
class VZShopService;

// The shop list: the shops of the user's city page by page, narrowed by area (the drop-down of
// the segment bar), sort ("推荐", "销量", "距离"), the filter panel and a shop-name search in the
// navigation bar. Every change reloads the first page; every request is built by getParames.
class VZShopController : public VZTableBaseVC,
                         public VZExtendSegmentViewDataSource,
                         public VZExtendSegmentViewDelegate,
                         public kit::SearchBarDelegate,
                         public VZSearchTextDelegate {
 public:
  static constexpr const char* kCellIdentifier = "recommendIdentifier";
  static constexpr const char* kEmptyText = "未搜索到您想要的内容哦!~";
  // The segment bar's height and the 64 points of status and navigation bar above it.
  static constexpr double kBarHeight = 40;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;
  void loadData() override;
  void loadMoreData() override;
  // Starts the visible pull-down refresh, unlike loadData, which requests the first page directly.
  void startRefresh() override;
  void scrollToTop() override;

  // The list request's parameters, all values texts.
  nlohmann::json getParames() const;
  void getBusinessAreaListWithCity(const std::string& city);
  void showFilter();
  void toSearch();

  // Search bar and search page.
  bool searchBarShouldBeginEditing(kit::SearchBar& bar) override;
  // Takes the keyword from the search page, shows it in the bar and refreshes the list.
  void textSearchWithKeyword(const std::string& keyword) override;

  // Segment bar.
  long numberOfSegmentInView(VZExtendSegmentView& bar) override;
  long viewTypeForSegmentAtIndex(VZExtendSegmentView& bar, long index) override;
  std::vector<long> stateArrayForSegmentAtIndex(VZExtendSegmentView& bar, long index) override;
  kit::ImagePtr imageForSegmentAtIndex(VZExtendSegmentView& bar, long index, long state) override;
  std::optional<std::string> titileForSegmentAtIndex(VZExtendSegmentView& bar, long index, long state) override;
  void didSelectedSegmentView(VZExtendSegmentView& bar, VZExtendItemView& item, long index) override;

  // Table.
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  const std::shared_ptr<VZShopService>& shopService() const { return shopService_; }
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  const std::vector<std::shared_ptr<VZShopProfileItem>>& storeDataArray() const { return storeDataArray_; }
  const std::shared_ptr<VZExtendSegmentView>& headerV() const { return headerV_; }
  const std::shared_ptr<VZCompoundListView>& areaList() const { return areaList_; }
  const std::shared_ptr<kit::View>& topView() const { return topView_; }
  const std::shared_ptr<kit::SearchBar>& searchBar() const { return searchBar_; }
  const std::shared_ptr<kit::Button>& filterButton() const { return filterButton_; }
  const std::shared_ptr<VZFilterStoreView>& filterView() const { return filterView_; }
  const std::string& city() const { return city_; }
  const std::string& locationCity() const { return locationCity_; }
  const std::optional<std::string>& latitude() const { return latitude_; }
  const std::optional<std::string>& longitude() const { return longitude_; }
  const std::string& searchText() const { return searchText_; }
  // Only stores the text and loads nothing. Set before the view loads, it appears in the bar and
  // goes into the first request.
  void setSearchText(std::string text) { searchText_ = std::move(text); }
  const std::optional<std::string>& district() const { return district_; }
  const std::optional<std::string>& selectedBusinessArea() const { return selectedBusinessArea_; }

 private:
  void initConfiguration();
  void createTableViewHeader();
  void createSearchView();
  void closeAreaList();
  void request(bool loadMore);

  std::shared_ptr<VZShopService> shopService_;
  std::shared_ptr<VZSearchService> searchService_;
  // Rows in table order: the table's row number is the index here.
  std::vector<std::shared_ptr<VZShopProfileItem>> storeDataArray_;
  // The position is the segment index. Entry 0 serves for the count, as titileForSegmentAtIndex
  // makes the area title from the current choice.
  std::vector<std::string> headerTitles_;
  std::shared_ptr<VZExtendSegmentView> headerV_;
  std::shared_ptr<VZCompoundListView> areaList_;
  std::shared_ptr<kit::View> topView_;
  std::shared_ptr<kit::SearchBar> searchBar_;
  std::shared_ptr<kit::Button> filterButton_;
  // Null until the first showFilter, then kept for the life of the page because it holds the
  // filter marks.
  std::shared_ptr<VZFilterStoreView> filterView_;
  // Both are taken from the session once, on load, and passed through getCityNameWithOutSuffix so
  // that they can be compared; equal names add the distance sort. city_ also decides which areas
  // are asked for.
  std::string city_, locationCity_;
  // Set together from one location fix on load, or both left unset.
  std::optional<std::string> latitude_, longitude_;
  // The chosen sort: 0 recommended, 4 sales, 1 distance. It is not the segment index, and the
  // starting 0 makes the first load a recommended one.
  int64_t secondeType_ = 0;
  std::string searchText_;
  // Set as a pair by the area list and unset before the first choice, which the bar shows as "全城".
  std::optional<std::string> district_, selectedBusinessArea_;
};
