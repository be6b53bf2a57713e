#pragma once

#include <cstdint>
#include <memory>

#include "lq/views/SwipeView.h"
#include "people/VZUserFollowVC.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZMyVoucherSelectHeader.h"

class VZUserInfoItem;

// What a user follows, "我的关注" or "TA的关注": the tabs "个人" and "店铺" over a pager of two
// lists, each made the first time its page is shown. People open their page, shops the shop page.
class VZUserFollowListViewController : public VZBaseVC,
                                       public selectedHeaderDelegate,
                                       public VZUserFollowVCDelegate,
                                       public lq::SwipeViewDataSource,
                                       public lq::SwipeViewDelegate {
 public:
  void viewDidLoad() override;
  // The list on screen comes and goes with the page (its analytics page view is its own): the
  // lists are views of the pager, not screens the navigation shows.
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  int64_t numberOfItemsInSwipeView(lq::SwipeView&) override { return 2; }
  std::shared_ptr<kit::View> viewForItemAtIndex(lq::SwipeView&, int64_t index,
                                                std::shared_ptr<kit::View> reusingView) override;
  void swipeViewDidEndDecelerating(lq::SwipeView&) override;
  void didSelectedItemIndex(long index) override;
  void onUserFollowHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) override;
  void onUserFollowShopProfileClick(const std::shared_ptr<VZShopProfileItem>& shop) override;

  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  void setUserInfo(std::shared_ptr<VZUserInfoItem> v) { userInfo_ = std::move(v); }
  bool isOther() const { return isOther_; }
  void setIsOther(bool v) { isOther_ = v; }
  int64_t pageIndex() const { return pageIndex_; }
  const std::shared_ptr<VZMyVoucherSelectHeader>& headerView() const { return headerView_; }
  const std::shared_ptr<lq::SwipeView>& swipeView() const { return swipeView_; }
  const std::shared_ptr<VZUserFollowVC>& followUser() const { return followUser_; }
  const std::shared_ptr<VZUserFollowVC>& followStore() const { return followStore_; }

 private:
  std::shared_ptr<VZUserFollowVC> makeList(int type);
  // The list of the current page, once made.
  std::shared_ptr<VZUserFollowVC> currentList() const;
  // Makes the list of the current page the one on screen: the one shown before leaves it.
  void showCurrentList(bool animated);
  void hideShownList(bool animated);
  std::weak_ptr<VZUserFollowVC> shownList_;
  std::shared_ptr<VZUserInfoItem> userInfo_;
  bool isOther_ = false;
  int64_t pageIndex_ = 0;
  std::shared_ptr<VZMyVoucherSelectHeader> headerView_;
  std::shared_ptr<lq::SwipeView> swipeView_;
  std::shared_ptr<VZUserFollowVC> followUser_, followStore_;
};
