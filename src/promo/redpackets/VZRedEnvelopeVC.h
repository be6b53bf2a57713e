/*
 * Declares a page that is its own data source, swipe delegate, header delegate and dialog
 * delegate, so all events of its parts come back to one object. Those parts are given pointers to
 * the page cast to these interfaces. The members start out null and are filled by viewDidLoad, by
 * createModel or when a tab is first shown.
 */
#pragma once

#include <memory>

#include "kit/Forward.h"
#include "lq/views/SwipeView.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZMyVoucherSelectHeader.h"
#include "ui/popups/VZCustomTextFieldAlterView.h"

class VZMyRedPackedViewController;
class VZPayService;
class VZUserInfoItem;

// The two-tab red-packet page "我的红包": "预约红包" (the user's red packets) and "商城红包" (the
// mall's red-packet web page) over a swipe view, and "绑定红包", which binds a packet to the user by
// its exchange code and reloads the list.
class VZRedEnvelopeVC : public VZBaseVC,
                        public lq::SwipeViewDataSource,
                        public lq::SwipeViewDelegate,
                        public selectedHeaderDelegate,
                        public VZCustomTextFieldAlterViewDelegate {
 public:
  void viewDidLoad() override;
  void createModel() override;
  void createRightBtn();
  void createHeaderView();
  void createSwipeView();
  void redPacketRightButtonAction(kit::Object* sender);

  // Must agree with viewForItemAtIndex, which has views for indexes 0 and 1 only, and with the two
  // titles given to the header.
  int64_t numberOfItemsInSwipeView(lq::SwipeView&) override { return 2; }
  std::shared_ptr<kit::View> viewForItemAtIndex(lq::SwipeView& swipeView, int64_t index,
                                                std::shared_ptr<kit::View> reusingView) override;
  void swipeViewDidEndDecelerating(lq::SwipeView& swipeView) override;
  void didSelectedItemIndex(long index) override;
  void clickOkButtonOfCustomTextFieldWithText(const std::string& text) override;

  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  void setUserInfo(std::shared_ptr<VZUserInfoItem> v) { userInfo_ = std::move(v); }
  const std::shared_ptr<kit::Button>& rightButton() const { return rightButton_; }
  const std::shared_ptr<VZMyVoucherSelectHeader>& headerView() const { return headerView_; }
  const std::shared_ptr<lq::SwipeView>& swipeView() const { return swipeView_; }
  // The page on which the last swipe came to rest, 0 at the start.
  int64_t pageIndex() const { return pageIndex_; }
  const std::shared_ptr<VZMyRedPackedViewController>& MyRedVC() const { return MyRedVC_; }
  const std::shared_ptr<kit::ViewController>& webVC() const { return webVC_; }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }

 private:
  // Handed to the packet list when that is made.
  std::shared_ptr<VZUserInfoItem> userInfo_;
  std::shared_ptr<kit::Button> rightButton_;
  std::shared_ptr<VZMyVoucherSelectHeader> headerView_;
  std::shared_ptr<lq::SwipeView> swipeView_;
  int64_t pageIndex_ = 0;
  // Both tab controllers stay null until the swipe view asks for their tab, so callers have to
  // check them.
  std::shared_ptr<VZMyRedPackedViewController> MyRedVC_;
  std::shared_ptr<kit::ViewController> webVC_;
  std::shared_ptr<VZPayService> payService_;
};
