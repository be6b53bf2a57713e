#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/controls/ActionSheet.h"
#include "kit/views/GestureRecognizer.h"
#include "ui/base/VZBaseIndicatorVC.h"
#include "ui/controls/customDelegate.h"

class VScrollView;
class VZCouponsItem;
class failedReason;
class myCouponsItem;
class successBottom;
class successTop;

// The page a group-deal order reaches once its payment is settled. Result 0: "支付成功" with the
// deal's name, the order number ("订单号：%@"), a hint, a button that calls the shop and one that
// opens the user's group-deal orders. Result 1: "支付失败" with the reason, also shown as a tip.
// Any other result shows neither face. The page cannot be swiped back; its back button returns to
// the group-deal orders page (which reloads) or else to the group-deal page.
class VZPayResultController : public VZBaseIndicatorVC,
                              public customDelegate,
                              public kit::ActionSheetDelegate,
                              public kit::GestureRecognizerDelegate {
 public:
  // The setting that holds the customer-service telephone number, offered when neither the order
  // nor the deal has a number.
  static constexpr const char* kServicePhoneSetting = "service_hotline";

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  void goBack() override;

  // What the opener sets.
  int64_t result() const { return result_; }
  void setResult(int64_t v) { result_ = v; }
  void setErrcode(std::string v) { errcode_ = std::move(v); }
  const std::string& order_id() const { return order_id_; }
  void setOrder_id(std::string v) { order_id_ = std::move(v); }
  const std::string& orderName() const { return orderName_; }
  void setOrderName(std::string v) { orderName_ = std::move(v); }
  bool rePay() const { return rePay_; }
  void setRePay(bool v) { rePay_ = v; }
  const std::string& orderNumber() const { return orderNumber_; }
  void setOrderNumber(std::string v) { orderNumber_ = std::move(v); }
  const std::shared_ptr<myCouponsItem>& myItem() const { return myItem_; }
  void setMyItem(std::shared_ptr<myCouponsItem> v) { myItem_ = std::move(v); }
  const std::shared_ptr<VZCouponsItem>& orderInfo() const { return orderInfo_; }
  void setOrderInfo(std::shared_ptr<VZCouponsItem> v) { orderInfo_ = std::move(v); }
  // The reward packet a successful purchase earned, shared from the reward card under the footer.
  void setShareRedId(std::string v) { shareRedId_ = std::move(v); }

  // The faces, built once on the loop's turn after loading.
  void showView();
  void setSuccessView();
  void setFailedView();

  // The footer's buttons: 200 calls the shop, 300 opens the group-deal orders.
  bool paySuccessButtonClick(kit::Button& button) override;
  // The reward card's request: shares the reward packet to WeChat moments when there is a share
  // id; nothing otherwise.
  bool shareRedForPaySuccee() override;
  void showMyVouchers();
  // Offers the numbers in a sheet; the chosen one is dialled ("telprompt://").
  void resultPhoneBtnClick();
  void clickedButtonAtIndex(kit::ActionSheet& sheet, long index) override;
  bool gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) override;

  // What the page keeps.
  const std::optional<std::string>& phoneNum1() const { return phoneNum1_; }
  const std::optional<std::string>& phoneNum2() const { return phoneNum2_; }
  const std::shared_ptr<VScrollView>& contentScroll() const { return contentScroll_; }
  const std::shared_ptr<kit::ImageView>& resultImageView() const { return resultImageView_; }
  const std::shared_ptr<successTop>& topViw() const { return topViw_; }
  const std::shared_ptr<successBottom>& bottomView() const { return bottomView_; }
  const std::shared_ptr<failedReason>& failedView() const { return failedView_; }
  // The reward card, on a success with a share id.
  const std::shared_ptr<kit::View>& getRedView() const { return getRedView_; }

 private:
  // The shop's numbers: the order's and the deal's, the deal first when paying again; the second
  // source only when the first has no usable number; the customer-service number when none has.
  void choosePhoneNumbers();

  int64_t result_ = 0;
  std::string errcode_, order_id_, orderName_, orderNumber_, shareRedId_;
  bool rePay_ = false;
  std::shared_ptr<myCouponsItem> myItem_;
  std::shared_ptr<VZCouponsItem> orderInfo_;
  std::optional<std::string> phoneNum1_, phoneNum2_;
  std::shared_ptr<VScrollView> contentScroll_;
  std::shared_ptr<kit::ImageView> resultImageView_;
  std::shared_ptr<successTop> topViw_;
  std::shared_ptr<successBottom> bottomView_;
  std::shared_ptr<failedReason> failedView_;
  std::shared_ptr<kit::View> getRedView_;
};
