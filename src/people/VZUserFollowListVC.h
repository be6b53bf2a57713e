#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "ui/base/VZTableBaseVC.h"
#include "ui/lists/VZUserFansCellDelegate.h"

class VZFansItem;
class VZUserInfoItem;
class VZUserService;

// A user's fans, "我的粉丝" or "TA的粉丝": 15 a page from the fans request with pull-to-refresh
// and load-more; a row or its avatar opens the fan's page. Made with the three list flags.
class VZUserFollowListVC : public VZTableBaseVC, public VZUserFansCellDelegate {
 public:
  static constexpr const char* kCellIdentifier = "cellIdentifier";

  void viewDidLoad() override;
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;
  // The own list brings the tab bar back: the Me page underneath is a tab's root.
  void goBack() override;
  // Shows the empty picture and text for an empty first page, hides them otherwise.
  void checkIsEmpty(std::size_t count);

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void onUserFansCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) override;

  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  void setUserInfo(std::shared_ptr<VZUserInfoItem> v) { userInfo_ = std::move(v); }
  bool isOther() const { return isOther_; }
  void setIsOther(bool v) { isOther_ = v; }
  const std::vector<std::shared_ptr<VZFansItem>>& dataArray() const { return dataArray_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }

 private:
  void request(bool loadMore);
  std::shared_ptr<VZUserInfoItem> userInfo_;
  bool isOther_ = false;
  std::shared_ptr<VZUserService> userService_;
  std::vector<std::shared_ptr<VZFansItem>> dataArray_;
};
