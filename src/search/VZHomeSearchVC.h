#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/controls/SearchBar.h"
#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZFeedViewDelegate.h"

class VZFeedList;
class VZPayService;
class VZSearchService;

// The results of a local search bound to a place: goods styles (`type` 0, two columns of goods)
// or group deals (`type` 1, one column of deal cards), with pull-to-refresh and load-more. The
// words can be changed in the bar on the navigation bar (a search saves them in the history of
// its kind); a result opens the goods or deal page; back skips the search entry pages.
class VZHomeSearchVC : public VZBaseVC, public VZFeedViewDelegate, public kit::SearchBarDelegate {
 public:
  static constexpr const char* kEmptyWords = "您还什么都没输入呢!~";

  ~VZHomeSearchVC() override;

  int32_t type() const { return type_; }
  void setType(int32_t t) { type_ = t; }
  const std::optional<std::string>& city() const { return city_; }
  void setCity(std::optional<std::string> v) { city_ = std::move(v); }
  const std::optional<std::string>& locationCity() const { return locationCity_; }
  void setLocationCity(std::optional<std::string> v) { locationCity_ = std::move(v); }
  const std::optional<std::string>& district() const { return district_; }
  void setDistrict(std::optional<std::string> v) { district_ = std::move(v); }
  const std::optional<std::string>& searchText() const { return searchText_; }
  void setSearchText(std::optional<std::string> v) { searchText_ = std::move(v); }
  const std::optional<std::string>& lati() const { return lati_; }
  void setLati(std::optional<std::string> v) { lati_ = std::move(v); }
  const std::optional<std::string>& loti() const { return loti_; }
  void setLoti(std::optional<std::string> v) { loti_ = std::move(v); }
  const std::shared_ptr<VZFeedList>& feedView() const { return feedView_; }
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  // Made on first use, on the navigation bar.
  const std::shared_ptr<kit::SearchBar>& searchBar();

  // The request's parameters for the current type and fields.
  nlohmann::json parameters() const;

  void createModel() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void goBack() override;

  void onFeedViewLoadData() override;
  void onFeedViewLoadMoreData() override;
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;

  bool searchBarShouldBeginEditing(kit::SearchBar& bar) override;
  void searchBarTextDidBeginEditing(kit::SearchBar& bar) override;
  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;
  void searchBarSearchButtonClicked(kit::SearchBar& bar) override;

 private:
  void setupFeedView();
  void request(bool loadMore);
  void failed(bool loadMore, const std::optional<kit::Error>& error, const nlohmann::json& response);

  int32_t type_ = 0;
  std::optional<std::string> city_, locationCity_, district_, searchText_, lati_, loti_;
  std::shared_ptr<VZFeedList> feedView_;
  std::shared_ptr<VZSearchService> searchService_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<kit::SearchBar> searchBar_;
};
