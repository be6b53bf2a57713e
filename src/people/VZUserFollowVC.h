#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "ui/base/VZTableBaseVC.h"
#include "ui/lists/VZUserFansCellDelegate.h"

class VZShopProfileItem;
class VZUserInfoItem;
class VZUserService;

// The owner of a follow list: told which person or shop was tapped.
class VZUserFollowVCDelegate {
 public:
  virtual ~VZUserFollowVCDelegate() = default;
  virtual void onUserFollowHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) = 0;
  virtual void onUserFollowShopProfileClick(const std::shared_ptr<VZShopProfileItem>& shop) = 0;
};

// One tab of the follow list: the people (type 0, rows of 60) or the shops (type 1, rows of 90) a
// user follows, 15 a page, with pull-to-refresh and load-more. It reloads whenever a follow or an
// unfollow is reported anywhere.
class VZUserFollowVC : public VZTableBaseVC, public VZUserFansCellDelegate {
 public:
  static constexpr const char* kCellIdentifier = "cellIdentifier";
  static constexpr const char* kStoreIdentifier = "storeIdentifier";

  // Made with a back button, pull-to-refresh and load-more.
  void initWithUserFollowType(int type);
  ~VZUserFollowVC() override;

  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;
  void scrollToTop() override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void onUserFansCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) override;

  int type() const { return type_; }
  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  void setUserInfo(std::shared_ptr<VZUserInfoItem> v) { userInfo_ = std::move(v); }
  std::shared_ptr<VZUserFollowVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZUserFollowVCDelegate> d) { delegate_ = std::move(d); }
  // `VZFansItem` rows (people) or `VZShopProfileItem` rows (shops), in server order.
  const std::vector<std::shared_ptr<kit::Object>>& userDataArray() const { return userDataArray_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }

 private:
  void request(bool loadMore);
  bool followPageOnTop() const;
  int type_ = 0;
  bool observing_ = false;
  std::shared_ptr<VZUserInfoItem> userInfo_;
  std::weak_ptr<VZUserFollowVCDelegate> delegate_;
  std::shared_ptr<VZUserService> userService_;
  std::vector<std::shared_ptr<kit::Object>> userDataArray_;
};
