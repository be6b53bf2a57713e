#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/base/VZTableBaseVC.h"

class VZFansItem;
class VZShopProfileItem;

// "关注": the users who follow a shop, 15 a page, with pull-to-refresh and load-more; a row opens
// the user's page (the signed-in user's own row only shows a tip). The pages come through the
// base's user service, which keeps their counter for the screen's life.
class VZStoreFollowListVC : public VZTableBaseVC {
 public:
  static constexpr const char* kCellIdentifier = "nailCellIdentifier";
  static constexpr const char* kEmptyText = "店铺还没有人去关注呢,赶快去店铺关注吧!~";
  static constexpr const char* kOwnRowTip = "这是你自己的头像哦,去自己的个人中心看看吧!~";

  void viewDidLoad() override;
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  // The shop whose followers are listed (a copy of the one given); only its id is read.
  const std::shared_ptr<VZShopProfileItem>& shopProfileItem() const { return shopProfileItem_; }
  void setShopProfileItem(const std::shared_ptr<VZShopProfileItem>& shop);
  const std::vector<std::shared_ptr<VZFansItem>>& dataArray() const { return dataArray_; }

 private:
  void request(bool loadMore);
  std::shared_ptr<VZShopProfileItem> shopProfileItem_;
  std::vector<std::shared_ptr<VZFansItem>> dataArray_;
};
