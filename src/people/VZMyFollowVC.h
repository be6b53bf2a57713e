#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "people/VZMyFollowCell.h"
#include "ui/base/VZTableBaseVC.h"

class VZFeedItem;
class VZUserService;

// "我的关注": what the people and shops the user follows did lately, newest first, paged by time
// stamp. `localArray` is the cached first page the Find tab hands over: it shows at once without
// a request (unless `isLoadData`). The newest stamp is kept in the session for the Find tab.
class VZMyFollowVC : public VZTableBaseVC, public VZMyFollowCellDelegate {
 public:
  static constexpr const char* kCellIdentifier = "followIdentifier";

  ~VZMyFollowVC() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;
  void scrollToTop() override;
  // Keeps the first entry's stamp as the newest one seen.
  void saveTime();
  void getUserLocalFeeds();
  void onDeletePost() { loadData(); }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void onFollowCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) override;
  void onFollowCellShopHeaderClick(const std::shared_ptr<VZShopProfileItem>& shop) override;

  void setLocalArray(std::vector<std::shared_ptr<VZFeedItem>> items) { localArray_ = std::move(items); }
  void setIsLoadData(bool v) { isLoadData_ = v; }
  const std::vector<std::shared_ptr<VZFeedItem>>& dataArray() const { return dataArray_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }

 private:
  void request(bool loadMore);
  std::vector<std::shared_ptr<VZFeedItem>> localArray_;
  std::vector<std::shared_ptr<VZFeedItem>> dataArray_;
  std::shared_ptr<VZUserService> userService_;
  bool isLoadData_ = false;
  bool observing_ = false;
};
