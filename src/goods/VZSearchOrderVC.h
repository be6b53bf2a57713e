#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "search/bar/VZSearchTextDelegate.h"
#include "ui/base/VZBaseSearchCtl.h"
#include "ui/controls/VZExtendSegmentView.h"
#include "ui/lists/VZFeedViewDelegate.h"
#include "ui/search/PopFilterDelegate.h"

class AffirExtinfo;
class VZCompoundListView;
class VZFeedList;
class VZGoodsPromotionItem;
class VZPopFilterView;
class VZSearchService;
class VZUserService;

// The goods list: goods served at the shop (`filtertype` 1), at home (2, embedded in the at-home
// choice page, which has its own top bar) or found for a keyword (3), in a two-column waterfall
// under a segment bar of sorts and (modes 1 and 3) a business-area drop-down, with a promotion
// banner above the goods and a tag filter panel. Every change of a condition asks for the first
// page again; a tap on a goods opens its page.
class VZSearchOrderVC : public VZBaseSearchCtl,
                        public VZFeedViewDelegate,
                        public VZSearchTextDelegate,
                        public VZExtendSegmentViewDataSource,
                        public VZExtendSegmentViewDelegate,
                        public PopFilterDelegate {
 public:
  // The sorts (`styleType`).
  static constexpr int32_t kByDistance = 0, kBySales = 2, kByPriceRising = 3, kByPriceFalling = 4,
                           kByRecommendation = 5;
  static constexpr long kBannerTag = 10000;
  static constexpr double kSegmentBarHeight = 37;
  // The service's refusal of a service address outside every shop's service area (at home).
  static constexpr int64_t kOutsideServiceArea = 700101;

  ~VZSearchOrderVC() override;

  int64_t filtertype() const { return filtertype_; }
  void setFiltertype(int64_t type) { filtertype_ = type; }
  const std::shared_ptr<AffirExtinfo>& affirExtinfo() const { return affirExtinfo_; }
  void setAffirExtinfo(std::shared_ptr<AffirExtinfo> info) { affirExtinfo_ = std::move(info); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  void createModel() override;

  // The list.
  void onFeedViewLoadData() override;
  void onFeedViewLoadMoreData() override;
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;
  // The search input opens instead of the bar's own editing.
  bool searchBarShouldBeginEditing(kit::SearchBar& bar) override;
  void textSearchWithKeyword(const std::string& keyword) override;

  // The promotion banner.
  void getbannerInfo();
  void addNailBanner(const std::string& imageId);
  void hideDoNailBanner();
  void bannerTapAction();

  // The segment bar.
  long numberOfSegmentInView(VZExtendSegmentView& bar) override;
  long viewTypeForSegmentAtIndex(VZExtendSegmentView& bar, long index) override;
  std::vector<long> stateArrayForSegmentAtIndex(VZExtendSegmentView& bar, long index) override;
  kit::ImagePtr imageForSegmentAtIndex(VZExtendSegmentView& bar, long index, long state) override;
  std::optional<std::string> titileForSegmentAtIndex(VZExtendSegmentView& bar, long index, long state) override;
  void didSelectedSegmentView(VZExtendSegmentView& bar, VZExtendItemView& item, long index) override;

  // The filter panel.
  void sureButtonClicked(VZPopFilterView& view, int64_t modeCount) override;
  void didSelectPopFilterActivity(const std::optional<std::string>& tagId) override;
  void showFilter();
  const std::shared_ptr<kit::Button>& filterButton();
  const std::shared_ptr<VZPopFilterView>& filterView();
  // The filter panel's service mode (1 at the shop, 2 at home, 3 both); 0 before it opened.
  int64_t getEnumCount() const;

  // The parameters of the list request for the present conditions.
  nlohmann::json getParames() const;

  // State, for the page's owners and tests.
  int32_t styleType() const { return styleType_; }
  const std::optional<std::string>& city() const { return city_; }
  const std::optional<std::string>& locationCity() const { return locationCity_; }
  const std::optional<std::string>& latitude() const { return latitude_; }
  const std::optional<std::string>& longitude() const { return longitude_; }
  const std::optional<std::string>& last_key() const { return last_key_; }
  const std::optional<std::string>& webUrlStr() const { return webUrlStr_; }
  const std::optional<std::string>& district() const { return district_; }
  const std::optional<std::string>& selectedBusinessArea() const { return selectedBusinessArea_; }
  const std::string& FilterString() const { return FilterString_; }
  const std::vector<std::shared_ptr<VZGoodsPromotionItem>>& activityArray() const { return activityArray_; }
  const std::shared_ptr<VZFeedList>& feedView() const { return feedView_; }
  const std::shared_ptr<VZExtendSegmentView>& headerV() const { return headerV_; }
  const std::shared_ptr<VZCompoundListView>& areaList() const { return areaList_; }
  const std::shared_ptr<kit::ImageView>& doNailBannerImageView() const { return doNailBannerImageView_; }
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }

 private:
  // The segments of the page's layout: title, type, states and what a tap sorts by (-1 none).
  struct Segment {
    const char* title;
    long type;
    std::vector<long> states;
    int32_t sort;
  };
  const std::vector<Segment>& segments() const;
  bool isAtHome() const { return filtertype_ == 2; }

  void setupTopView();
  void reloadJsonData();
  void setupFeedView();
  void setupHeaderView();
  void getActivityData();
  void getBusinessAreaListWithCity(const std::optional<std::string>& city);
  void request(bool loadMore);
  void failed(bool loadMore, const std::optional<kit::Error>& error, const nlohmann::json& response);
  void tagsChanged(const std::vector<std::string>& names);

  int64_t filtertype_ = 0;
  std::shared_ptr<AffirExtinfo> affirExtinfo_;
  int32_t styleType_ = kByRecommendation;
  std::optional<std::string> city_, locationCity_, latitude_, longitude_, last_key_, webUrlStr_;
  std::optional<std::string> district_, selectedBusinessArea_, activityFlgId_;
  std::string FilterString_;
  // The chosen tags' names in the order they were chosen, as the request sends them.
  std::vector<std::string> goodsTags_;
  std::vector<std::shared_ptr<VZGoodsPromotionItem>> activityArray_;
  std::shared_ptr<VZFeedList> feedView_;
  std::shared_ptr<VZExtendSegmentView> headerV_;
  std::shared_ptr<VZCompoundListView> areaList_;
  std::shared_ptr<kit::ImageView> doNailBannerImageView_;
  std::shared_ptr<kit::Button> filterButton_;
  std::shared_ptr<VZPopFilterView> filterView_;
  std::shared_ptr<VZSearchService> searchService_;
  std::shared_ptr<VZUserService> userService_;
};
