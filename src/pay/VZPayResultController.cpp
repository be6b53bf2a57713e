/*
 * Shows whether a payment succeeded or failed and leads the user on from there. viewDidLoad
 * schedules showView, which builds one of two faces from result_, so the result, order and error
 * fields must be set before it runs. The success face also settles the phone numbers that
 * resultPhoneBtnClick later offers in a sheet, whose chosen entry clickedButtonAtIndex dials.
 * goBack looks through the navigation stack for the page to return to.
 */
#include "pay/VZPayResultController.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "lq/HTTPRequest.h"
#include "pay/failedReason.h"
#include "pay/successBottom.h"
#include "pay/successTop.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/myCouponsItem.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VScrollView.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/routes/VZPayRoutes.h"
#include "ui/routes/VZPromoRoutes.h"
#include "umeng/MobClick.h"

namespace {
constexpr double kPictureTop = 20, kPictureHeight = 125;
constexpr char kBackToOrderList[] = "kOrderResultBackToMyOrderListNotificationName";

// Points at the phone fields of an item, or at a shared empty value when the item is missing, so
// neither pointer is null. It owns nothing and is meant to live only within choosePhoneNumbers.
struct PhoneSource {
  const std::optional<std::string>* first;
  const std::optional<std::string>* second;
};
}  // namespace

void VZPayResultController::viewDidLoad() {
  VZBaseIndicatorVC::viewDidLoad();
  view()->setBackgroundColor(colorWithHex(0xEBEBEB));
  // The face is built in a later turn of the main loop, so contentScroll_ and its subviews are not
  // there yet when viewDidLoad returns. The guard skips the work if the page has gone by then.
  kit::RunLoop::main().post(kit::guard(weakSelf<VZPayResultController>(), [this] { showView(); }));
}

void VZPayResultController::viewWillAppear(bool animated) {
  VZBaseIndicatorVC::viewWillAppear(animated);
  if (auto nav = navigationController()) {
    // The gesture belongs to the navigation controller, not to this page, so the page makes itself
    // its delegate whenever it appears.
    if (const auto& gesture = nav->interactivePopGestureRecognizer())
      gesture->setDelegate(weakSelf<VZPayResultController>());
  }
}

VZBaseVC::PageAppearance VZPayResultController::pageAppearance() const {
  return {"进入付款结果页面", "离开支付结果页面", TabBarOnAppear::Hidden};
}

// Refuses only the swipe back, which would pop a single page and bypass the target goBack chooses;
// other gestures may begin.
bool VZPayResultController::gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) {
  auto nav = navigationController();
  return !(nav && &gesture == nav->interactivePopGestureRecognizer().get());
}

// ---- The faces ----

void VZPayResultController::showView() {
  const kit::Rect bounds = view()->bounds();
  contentScroll_ = VScrollView::content(bounds);
  view()->addSubview(contentScroll_);
  resultImageView_ = kit::make<kit::ImageView>();
  resultImageView_->initWithFrame({0, kPictureTop, bounds.size.width, kPictureHeight});
  resultImageView_->setContentMode(kit::ContentMode::Center);
  contentScroll_->addSubview(resultImageView_);
  // Any other result leaves the picture empty and sets no title.
  if (result_ == 0) {
    setTitle("支付成功");
    resultImageView_->setImage(kit::Image::imageNamed("pay_suc@2x.png"));
    setSuccessView();
  } else if (result_ == 1) {
    setTitle("支付失败");
    resultImageView_->setImage(kit::Image::imageNamed("pay_failed@2x.png"));
    setFailedView();
    showErrorTip(*this, errcode_);
  }
}

void VZPayResultController::setSuccessView() {
  const double w = view()->bounds().size.width;
  // Each view is placed under the one before. The picture ends at 20 + 125 = 145, so the top view
  // runs from 155 to 255 and the bottom view starts at 270.
  const double pictureBottom = resultImageView_->frame().maxY();
  topViw_ = kit::make<successTop>();
  topViw_->initWithFrame({0, pictureBottom + 10, w, 100});
  topViw_->setOrderName(orderName_);
  topViw_->spendCode()->setText("订单号：" + orderNumber_);
  contentScroll_->addSubview(topViw_);
  bottomView_ = kit::make<successBottom>();
  bottomView_->initWithFrame({0, topViw_->frame().maxY() + 15, w, 0});
  bottomView_->setDelegate(weakSelf<VZPayResultController>());
  contentScroll_->addSubview(bottomView_);
  // The bottom view was given height 0, so its frame is read back after setup to follow any height
  // it sets for itself.
  double bottom = bottomView_->frame().maxY();
  if (VZStringUtil::shareInstance()->isNONil(shareRedId_)) {
    getRedView_ = VZRoutes::rewardCard({10, bottom + 10, w - 20, 156},
                                       std::dynamic_pointer_cast<customDelegate>(self<VZPayResultController>()));
    contentScroll_->addSubview(getRedView_);
    bottom = getRedView_->frame().maxY();
  }
  contentScroll_->setContentSize({w, bottom + 10});
  choosePhoneNumbers();
}

// Returns true even when there is no red packet to share.
bool VZPayResultController::shareRedForPaySuccee() {
  if (VZStringUtil::shareInstance()->isNONil(shareRedId_)) VZRoutes::shareRedPacket(shareRedId_);
  return true;
}

// Takes the numbers from the first source that has at least one and never mixes sources. If the
// first source has only a second number, phoneNum2_ is set alone and the other source is not read.
void VZPayResultController::choosePhoneNumbers() {
  static const std::optional<std::string> kNone;
  const PhoneSource order{myItem_ ? &myItem_->store_phone_first : &kNone,
                          myItem_ ? &myItem_->store_phone_second : &kNone};
  const PhoneSource deal{orderInfo_ ? &orderInfo_->store_phone_first : &kNone,
                         orderInfo_ ? &orderInfo_->store_phone_second : &kNone};
  const auto strings = VZStringUtil::shareInstance();
  phoneNum1_.reset();
  phoneNum2_.reset();
  // A repeated payment looks at the deal's numbers first, any other at the order's.
  const PhoneSource sources[] = {rePay_ ? deal : order, rePay_ ? order : deal};
  for (const PhoneSource& source : sources) {
    if (strings->isNONil(*source.first)) phoneNum1_ = *source.first;
    if (strings->isNONil(*source.second)) phoneNum2_ = *source.second;
    if (phoneNum1_ || phoneNum2_) return;
  }
  // Reached only when neither source has a number. The setting may be missing too, and then
  // resultPhoneBtnClick opens no sheet.
  phoneNum1_ = kit::Settings::shared().string(kServicePhoneSetting);
}

void VZPayResultController::setFailedView() {
  const double w = view()->bounds().size.width;
  failedView_ = kit::make<failedReason>();
  failedView_->initWithFrame({7, resultImageView_->frame().maxY(), w - 14, 110});
  failedView_->failedLabel()->setText(errcode_);
  contentScroll_->addSubview(failedView_);
  // The failure box starts at 145 and is 110 high, so the content ends at 255 + 10 = 265.
  contentScroll_->setContentSize({w, failedView_->frame().maxY() + 10});
}

// ---- Actions ----

bool VZPayResultController::paySuccessButtonClick(kit::Button& button) {
  if (button.tag() == successBottom::kPhoneTag) {
    resultPhoneBtnClick();
  } else if (button.tag() == successBottom::kOrdersTag) {
    showMyVouchers();
  }
  return true;
}

void VZPayResultController::showMyVouchers() {
  pushVC(VZRoutes::myCouponsList());
}

void VZPayResultController::resultPhoneBtnClick() {
  std::vector<std::string> numbers;
  if (phoneNum1_) numbers.push_back(*phoneNum1_);
  if (phoneNum2_) numbers.push_back(*phoneNum2_);
  if (numbers.empty()) return;
  auto sheet = kit::make<kit::ActionSheet>();
  sheet->initWithTitle(std::string("拨打电话咨询"), weakSelf<VZPayResultController>(), std::string("取消"),
                       std::nullopt, numbers);
  sheet->showInView(view());
}

void VZPayResultController::clickedButtonAtIndex(kit::ActionSheet& sheet, long index) {
  const std::string title = sheet.buttonTitleAtIndex(index);
  // The button's title is the phone number itself, so dialling does not depend on the index. The
  // cancel text must stay the same as the one given to the sheet in resultPhoneBtnClick.
  if (title.empty() || title == "取消") return;
  // Escaping keeps the link valid when the number holds spaces or other special characters.
  kit::Application::sharedApplication().openURL("telprompt://" + lq::form::percentEscape(title));
}

void VZPayResultController::goBack() {
  auto nav = navigationController();
  if (!nav) return;
  const auto stack = nav->viewControllers();
  // The coupon list is searched for through the whole stack before any voucher page is considered;
  // a single loop would stop at whichever lies lower.
  for (const auto& vc : stack) {
    if (vc && VZRoutes::isMyCouponsList(*vc)) {
      // Posted before the pop, so observers are told before the list comes back into view.
      kit::NotificationCenter::defaultCenter().post(kBackToOrderList);
      nav->popToViewController(vc, true);
      return;
    }
  }
  for (const auto& vc : stack) {
    if (vc && VZRoutes::isVoucherPage(*vc)) {
      nav->popToViewController(vc, true);
      return;
    }
  }
}
