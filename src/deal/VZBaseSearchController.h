#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/SearchBar.h"
#include "search/bar/VZSearchTextDelegate.h"
#include "ui/base/VZBaseGroupTableVC.h"
#include "ui/search/SelectionViewDataSource.h"

class VZHotCityItem;
class VZSelectionView;

// The base of the group-deal list: the search bar on the navigation bar (a touch opens the search
// input page), the sort and district bar, the city and district data and the sort order
// (0 distance, 1 latest, 2 sales, 3 price from high, 4 price from low, 5 recommended).
class VZBaseSearchController : public VZBaseGroupTableVC,
                               public SelectionViewDataSource,
                               public SelectionViewDelegate,
                               public kit::SearchBarDelegate,
                               public VZSearchTextDelegate {
 public:
  void initWithNibName(const std::string& nibName, const std::string& bundle) override;
  void createModel() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void reloadJsonData();
  void getUserDistrict();
  void createSearchHeader();
  void startRefresh() override;

  // The search bar opens the search input page instead of editing in place.
  bool searchBarShouldBeginEditing(kit::SearchBar& bar) override;
  void textSearchWithKeyword(const std::string& keyword) override;

  // The sort and district bar.
  int64_t numberOfRowsInSection(VZSelectionView& view, int64_t section) override;
  std::string titleInSection(VZSelectionView& view, int64_t section, int64_t index) override;
  kit::ImagePtr imageForTitleIndex(VZSelectionView& view, int64_t index, unsigned state) override;
  int64_t defaultShowSection(VZSelectionView& view, int64_t section) override;
  void didSelectSection(VZSelectionView& view, int64_t section, kit::Button& button) override;
  bool chooseAtSection(VZSelectionView& view, int64_t section, int64_t index) override;
  using VZBaseGroupTableVC::numberOfRowsInSection;

  // Whether the selected city is the located one (the distance tab and distances show then).
  bool isLocatedCity() const { return locationCity_ == selectCity_; }

  const std::shared_ptr<kit::View>& topView() const { return topView_; }
  const std::shared_ptr<kit::SearchBar>& searchBar() const { return searchBar_; }
  const std::optional<std::string>& searchText() const { return searchText_; }
  const std::optional<std::string>& last_key() const { return last_key_; }
  const std::shared_ptr<VZSelectionView>& headV() const { return headV_; }
  const std::optional<std::string>& locationCity() const { return locationCity_; }
  const std::optional<std::string>& selectCity() const { return selectCity_; }
  // Set only from a location fix.
  const std::optional<std::string>& latitude() const { return latitude_; }
  const std::optional<std::string>& longitude() const { return longitude_; }
  const std::optional<std::string>& district() const { return district_; }
  const std::vector<std::vector<std::string>>& dataArray() const { return dataArray_; }
  const std::vector<std::string>& districtDataArray() const { return districtDataArray_; }
  const std::shared_ptr<VZHotCityItem>& hotCityItem() const { return hotCityItem_; }
  void setSortType(int32_t v) { sortType_ = v; }

 protected:
  std::optional<std::string> searchText_, last_key_, locationCity_, selectCity_, latitude_, longitude_, district_;
  int32_t sortType_ = 5;

 private:
  std::shared_ptr<kit::View> topView_;
  std::shared_ptr<kit::SearchBar> searchBar_;
  std::shared_ptr<VZSelectionView> headV_;
  std::vector<std::vector<std::string>> dataArray_;
  std::vector<std::string> districtDataArray_;
  bool modelCreated_ = false;
  std::shared_ptr<VZHotCityItem> hotCityItem_;
};
