#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/GestureRecognizer.h"
#include "lq/views/SwipeView.h"
#include "order/coupons/VZMyVouchersController.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZMyVoucherSelectHeader.h"

// The user's group-deal orders by state, "我的团购": five order lists side by side under a tab
// header, each made when its tab is first asked for. A tapped order opens its bought-voucher page,
// a pay button the order confirmation, an evaluate button the evaluation page.
class VZMyCouponsListVC : public VZBaseVC,
                          public selectedHeaderDelegate,
                          public VZMyVouchersControllerDelegate,
                          public lq::SwipeViewDataSource,
                          public lq::SwipeViewDelegate,
                          public kit::GestureRecognizerDelegate {
 public:
  static constexpr int64_t kTabCount = 5;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void goBack() override;

  // Opened after a payment the service has not confirmed.
  void setFromPay(bool v) { fromPay_ = v; }
  int64_t pageIndex() const { return pageIndex_; }
  void setPageIndex(int64_t v) { pageIndex_ = v; }

  void createHeaderView();
  void createSwipeView();
  void VoucherInstruction();

  // The list of a tab, none before its tab was asked for.
  std::shared_ptr<VZMyVouchersController> listAt(int64_t tab) const;
  // The list kind of a tab.
  static int64_t listKindOf(int64_t tab);

  int64_t numberOfItemsInSwipeView(lq::SwipeView&) override { return kTabCount; }
  std::shared_ptr<kit::View> viewForItemAtIndex(lq::SwipeView& swipeView, int64_t index,
                                                std::shared_ptr<kit::View> reusingView) override;
  void swipeViewDidEndDecelerating(lq::SwipeView& swipeView) override;
  void didSelectedItemIndex(long index) override;
  void onVouchersIndexSelected(const std::shared_ptr<VZCouponsItem>& item, int64_t state) override;
  void onVouchersPayClick(const std::shared_ptr<VZCouponsItem>& item, int64_t state) override;
  bool gestureRecognizerShouldBegin(kit::GestureRecognizer& recognizer) override;

  const std::shared_ptr<lq::SwipeView>& swipeView() const { return swipeView_; }
  const std::shared_ptr<VZMyVoucherSelectHeader>& headerView() const { return headerView_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<kit::ViewController>& explainVC() const { return explainVC_; }

 private:
  bool fromPay_ = false;
  int64_t pageIndex_ = 0;
  std::shared_ptr<lq::SwipeView> swipeView_;
  std::shared_ptr<VZMyVoucherSelectHeader> headerView_;
  // allVoucherList, unConsuemeList, waitPayList, completeList, refundList
  std::array<std::shared_ptr<VZMyVouchersController>, kTabCount> lists_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<kit::ViewController> explainVC_;
};
