#pragma once

#include <memory>

#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZFeedViewDelegate.h"

class VZFeedView;
class VZUserInfoItem;
class VZUserService;

// The posts a user liked, "我喜欢的" or "TA喜欢的" by the opener's flag, as a waterfall paged 15 at
// a time. The empty text tells the signed-in user's own list from another's by the ids.
class VZUserLikeVC : public VZBaseVC, public VZFeedViewDelegate {
 public:
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModel() override;

  void onFeedViewLoadData() override;
  void onFeedViewLoadMoreData() override;
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;
  void onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) override;

  const std::shared_ptr<VZUserInfoItem>& userItem() const { return userItem_; }
  void setUserItem(std::shared_ptr<VZUserInfoItem> v) { userItem_ = std::move(v); }
  bool isOtherUser() const { return isOtherUser_; }
  void setIsOtherUser(bool v) { isOtherUser_ = v; }
  const std::shared_ptr<VZFeedView>& feedView() const { return feedView_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }

 private:
  void request(bool loadMore);
  std::shared_ptr<VZUserInfoItem> userItem_;
  bool isOtherUser_ = false;
  std::shared_ptr<VZFeedView> feedView_;
  std::shared_ptr<VZUserService> userService_;
};
