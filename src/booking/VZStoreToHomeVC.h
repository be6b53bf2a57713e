#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ui/base/VZTableBaseVC.h"
#include "ui/controls/VZExtendSegmentView.h"

class AffirExtinfo;
class VZShopProfileItem;
class VZShopService;

// The shops of the service address's city that can serve at the booking form's address, day and
// hour, sorted by "推荐" or "销量" under a sort bar, optionally narrowed by a keyword, twelve a page.
// A tap opens the shop's page. An address no shop comes to shows the service's word for it in
// place of the list. The at-home choice page owns it as its "店铺" list and asks it to load.
class VZStoreToHomeVC : public VZTableBaseVC, public VZExtendSegmentViewDataSource, public VZExtendSegmentViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "recommendIdentifier";
  static constexpr const char* kEmptyText = "未搜索到您想要的内容哦!~";
  static constexpr double kRowHeight = 93;
  static constexpr double kSortBarHeight = 37;
  // The service's refusal of an address outside every shop's service area.
  static constexpr int64_t kOutsideServiceArea = 700101;

  void viewDidLoad() override;
  void loadData() override;
  void loadMoreData() override;
  void startRefresh() override;

  // The list request's parameters for the form, the keyword and the sort, made afresh each time.
  nlohmann::json getParames() const;

  const std::shared_ptr<AffirExtinfo>& affirExtinfo() const { return affirExtinfo_; }
  void setAffirExtinfo(std::shared_ptr<AffirExtinfo> info) { affirExtinfo_ = std::move(info); }
  const std::optional<std::string>& searchText() const { return searchText_; }
  void setSearchText(std::optional<std::string> text) { searchText_ = std::move(text); }
  const std::shared_ptr<VZShopService>& shopService();
  std::vector<std::shared_ptr<VZShopProfileItem>>& storeListArray() { return storeListArray_; }
  const std::shared_ptr<VZExtendSegmentView>& headerView() const { return headerView_; }
  // The sort: "key" the parameter's name ("order"), "value" its text.
  nlohmann::json searchKey() const;

  // The sort bar.
  long numberOfSegmentInView(VZExtendSegmentView& bar) override;
  long viewTypeForSegmentAtIndex(VZExtendSegmentView& bar, long index) override;
  std::vector<long> stateArrayForSegmentAtIndex(VZExtendSegmentView& bar, long index) override;
  kit::ImagePtr imageForSegmentAtIndex(VZExtendSegmentView& bar, long index, long state) override;
  std::optional<std::string> titileForSegmentAtIndex(VZExtendSegmentView& bar, long index, long state) override;
  void didSelectedSegmentView(VZExtendSegmentView& bar, VZExtendItemView& item, long index) override;

  // The list.
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;

 private:
  void request(bool loadMore);

  std::shared_ptr<AffirExtinfo> affirExtinfo_;
  std::optional<std::string> searchText_;
  std::shared_ptr<VZShopService> shopService_;
  std::vector<std::shared_ptr<VZShopProfileItem>> storeListArray_;
  std::shared_ptr<VZExtendSegmentView> headerView_;
  std::string searchKeyName_ = "order";
  std::string searchKeyValue_ = "recommend*desc";
};
