#pragma once

#include <cstdint>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/GestureRecognizer.h"
#include "ui/base/VZBaseVC.h"
#include "ui/pay/VZSetPayPasswordVCDelegate.h"

class VScrollView;
class VZActivityItem;
class VZHomeService;
class VZRechargebleCardItem;

// The page after a recharge: "充值成功!" with the amount, "返回首页" and "查看余额", the
// customer-service call on the navigation bar, the recharge activity banner, and once per visit
// the offer to set a pay password. Its back button announces the recharge
// ("BalanceRechargeSuccessNotification") and returns to where the recharge began: the first cards
// page from the root (type 0) or the pay page (type 1). The swipe back is refused.
class VZRechargeSucVC : public VZBaseVC, public VZSetPayPasswordVCDelegate, public kit::GestureRecognizerDelegate {
 public:
  static constexpr const char* kRechargeSuccessNotification = "BalanceRechargeSuccessNotification";

  const std::shared_ptr<VZRechargebleCardItem>& item() const { return item_; }
  void setItem(std::shared_ptr<VZRechargebleCardItem> item) { item_ = std::move(item); }
  int64_t rechargeSuccFromType() const { return rechargeSuccFromType_; }
  void setRechargeSuccFromType(int64_t type) { rechargeSuccFromType_ = type; }

  void viewDidLoad() override;
  void createModel() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void goBack() override;

  void loadSubViews();
  void loadActivty();
  void showActivityImage(const std::shared_ptr<VZActivityItem>& activity);
  void activeTap();
  void checkUserPayPsdStatus();
  void setPayPsd();
  void backToHome();
  void checkBalance();
  void serviceCall();
  bool clickGotoSetSecurityVC() override;
  bool gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) override;

  const std::shared_ptr<VScrollView>& contentScroll() const { return contentScroll_; }
  const std::shared_ptr<kit::ImageView>& getImageV() const { return getImageV_; }
  const std::shared_ptr<kit::Label>& chargeSucL() const { return chargeSucL_; }
  const std::shared_ptr<kit::Label>& chargeDetailL() const { return chargeDetailL_; }
  const std::shared_ptr<kit::Button>& backHomeBtn() const { return backHomeBtn_; }
  const std::shared_ptr<kit::Button>& checkBalanceBtn() const { return checkBalanceBtn_; }
  const std::shared_ptr<kit::Label>& actTitleL() const { return actTitleL_; }
  const std::shared_ptr<kit::ImageView>& actImageV() const { return actImageV_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<VZActivityItem>& actitem() const { return actitem_; }

 private:
  void fitActivityImage(const kit::Size& imageSize);

  std::shared_ptr<VZRechargebleCardItem> item_;
  int64_t rechargeSuccFromType_ = 0;
  std::shared_ptr<VZHomeService> homeService_;
  std::shared_ptr<VZActivityItem> actitem_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<VScrollView> contentScroll_;
  std::shared_ptr<kit::ImageView> getImageV_;
  std::shared_ptr<kit::Label> chargeSucL_;
  std::shared_ptr<kit::Label> chargeDetailL_;
  std::shared_ptr<kit::Button> backHomeBtn_;
  std::shared_ptr<kit::Button> checkBalanceBtn_;
  std::shared_ptr<kit::Label> actTitleL_;
  std::shared_ptr<kit::ImageView> actImageV_;
};
