#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "account/RegSuccessed.h"
#include "account/VZMailRegViewControllerDelegate.h"
#include "lq/views/SwipeView.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZMyVoucherSelectHeader.h"

class VZMailRegViewController;
class VZRegistViewController;

// The registration container: the switch "手机注册" / "邮箱注册" in the navigation bar over a
// horizontally paging swipe view of the phone and the e-mail registration pages. After either page has
// registered and logged in, it opens the profile step; a reported login ends the whole flow.
class VZPhoneAndMailRegisterVC : public VZBaseVC,
                                 public RegSuccessed,
                                 public VZMailRegViewControllerDelegate,
                                 public selectedHeaderDelegate,
                                 public lq::SwipeViewDataSource,
                                 public lq::SwipeViewDelegate {
 public:
  static constexpr double kPageScrollDuration = 0.3;

  ~VZPhoneAndMailRegisterVC() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void goBack() override;

  void setupNavigationbar();
  void setupSwipeView();
  // The paging view's data: two pages of the screen's size.
  int64_t numberOfItemsInSwipeView(lq::SwipeView&) override { return 2; }
  std::shared_ptr<kit::View> viewForItemAtIndex(lq::SwipeView&, int64_t index,
                                                std::shared_ptr<kit::View> reusingView) override;
  std::optional<kit::Size> swipeViewItemSize(lq::SwipeView&) override;
  void swipeViewCurrentItemIndexDidChange(lq::SwipeView& swipeView) override;

  void didSelectedItemIndex(long index) override;
  void registerSuccessed(const std::string& phone, const std::string& password) override;
  void didFinishedRegisterBymail() override;
  void onLoginSuccess();

  const std::shared_ptr<lq::SwipeView>& swipeView() const { return swipeView_; }
  const std::shared_ptr<VZMyVoucherSelectHeader>& barHeaderView() const { return barHeaderView_; }
  const std::shared_ptr<VZRegistViewController>& phnRegisterVC() const { return phnRegisterVC_; }
  const std::shared_ptr<VZMailRegViewController>& mailRegisterVC() const { return mailRegisterVC_; }

 private:
  void openProfileStep();

  std::shared_ptr<lq::SwipeView> swipeView_;
  std::shared_ptr<VZMyVoucherSelectHeader> barHeaderView_;
  std::shared_ptr<VZRegistViewController> phnRegisterVC_;
  std::shared_ptr<VZMailRegViewController> mailRegisterVC_;
};
