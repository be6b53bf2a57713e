// The group-deal page in voucher mode: a bought order's header, codes, refund details, shop, pay
// bar and refund button, stacked by the order's state.
#include <nlohmann/json.hpp>

#include "deal/VZMyVoucheTop.h"
#include "deal/VZVoucherController.h"
#include "deal/myCouponsView.h"
#include "deal/refundDetail.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIView+QDUIView.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Layer.h"
#include "pay/VZPayService.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/consumeItem.h"
#include "service/orders/myCouponsItem.h"
#include "ui/lists/VScrollView.h"
#include "ui/pay/payView.h"
#include "ui/shop/VZShopInfoView.h"

using nlohmann::json;

std::shared_ptr<VZMyVoucheTop> VZVoucherController::ensureMyVoucherTop() {
  if (!myVoucherTop_) {
    myVoucherTop_ = kit::make<VZMyVoucheTop>();
    // Starts with no height. setVoucherMy fills the header before it asks for the blocks below,
    // since those take their first position from its bottom edge.
    myVoucherTop_->initWithFrame({0, 0, view()->bounds().size.width, 0});
    baseScro_->addSubview(myVoucherTop_);
  }
  return myVoucherTop_;
}

std::shared_ptr<myCouponsView> VZVoucherController::ensureCouponsView() {
  if (!couponsView_) {
    couponsView_ = kit::make<myCouponsView>();
    // Asking for the header's frame creates the header if needed. With its bottom at 120, this
    // block starts at 130.
    couponsView_->initWithFrame({0, ensureMyVoucherTop()->frame().maxY() + kGap, view()->bounds().size.width, 33});
    couponsView_->setDelegate(std::dynamic_pointer_cast<customDelegate>(self<VZVoucherController>()));
    baseScro_->addSubview(couponsView_);
  }
  return couponsView_;
}

std::shared_ptr<refundDetail> VZVoucherController::ensureReDetail() {
  if (!reDetail_) {
    reDetail_ = kit::make<refundDetail>();
    // A first position only: reloadmyView later puts the block kGap below the header.
    reDetail_->initWithFrame({0, ensureMyVoucherTop()->frame().maxY() + 11, view()->bounds().size.width, 130});
    baseScro_->addSubview(reDetail_);
  }
  return reDetail_;
}

void VZVoucherController::getVoucherDetailData() {
  // Without an order id nothing is requested, and the return comes before the loading view so that
  // none is left hanging.
  if (!item_ || !VZStringUtil::shareInstance()->isNONil(item_->order_id)) return;
  showLoadingView(*this, "正在获取数据");
  auto weak = weakSelf<VZVoucherController>();
  payService_->getUserOrderInfo(json{{"order_id", *item_->order_id}},
                                kit::guard(weak,
                                           [this](const std::string&, const std::shared_ptr<myCouponsItem>& order) {
                                             hidLoadingView(*this);
                                             // Stored first, because setVoucherMy reads the shop
                                             // and the codes from this field.
                                             myCoupons_ = order;
                                             setVoucherMy();
                                           }),
                                kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
                                  hidLoadingView(*this);
                                  if (isVisibleScreen()) showNetWrokError(error, response);
                                }));
}

void VZVoucherController::setVoucherMy() {
  const double w = view()->bounds().size.width;
  // Only an unpaid order gets the cancel button in the navigation bar.
  if (voucherState_ == VZMyVoucheTop::kUnpaid) {
    auto cancel = ensureRightBtn();
    auto nav = navigationController();
    // Without a navigation controller a bar 44 high and as wide as the page is assumed. At a width
    // of 375 the button then sits at x 295, y 2.
    const auto bar = nav ? nav->navigationBar()->frame().size : kit::Size{w, 44};
    cancel->setFrame({bar.width - 80, (bar.height - 40) / 2, 80, 40});
    cancel->setTitle("取消订单", kit::ControlStateNormal);
    cancel->addTarget(
        this, std::function<void()>(kit::guard(weakSelf<VZVoucherController>(), [this] { cancelOrderalert(); })),
        kit::ControlEventTouchUpInside);
  }
  auto header = ensureMyVoucherTop();
  header->dataWithObject(item_, voucherState_);
  header->setEnterVocherShotBlock(kit::guard(weakSelf<VZVoucherController>(), [this] { enterVoucherShot(); }));
  header->addButtonEnterVoucherShot();
  const auto shop = myCoupons_ ? myCoupons_->store_info : nullptr;
  // Makes a new shop block at the top and then moves it under the given view, keeping its size.
  const auto shopUnder = [&](const kit::View& above, double gap) {
    applyShopView_ = makeShopView({0, 0, w, VZShopInfoView::kShopFormHeight}, shop);
    setTop(*applyShopView_, above.frame().maxY() + gap);
  };
  switch (voucherState_) {
    case VZMyVoucheTop::kPaid:
      // A paid order shows its codes, so asking for the codes block here also creates it.
      shopUnder(*ensureCouponsView(), 10);
      break;
    case VZMyVoucheTop::kUnpaid:
      shopUnder(*header, 11);
      showPayButton();
      break;
    case VZMyVoucheTop::kCompleted:
      shopUnder(*ensureCouponsView(), 11);
      break;
    case VZMyVoucheTop::kRefund:
      setTitle("退款详情");
      // The refund details are created as part of working out this position, which puts them above
      // the codes. No shop block is made in this state.
      setTop(*ensureCouponsView(), ensureReDetail()->frame().maxY() + kGap);
      break;
    case VZMyVoucheTop::kCancelled:
      shopUnder(*header, 11);
      break;
    default:
      break;
  }
  // The conditional yields a copy, which the reference keeps alive to the end of the method.
  // Without an order it is an empty list, and the refund part is skipped.
  const auto& codes = myCoupons_ ? myCoupons_->items_list : std::vector<std::shared_ptr<consumeItem>>{};
  if (!codes.empty()) {
    if (couponsView_) couponsView_->codeWithData(codes);
    // The refunded share of what the order paid, in whole fen: pay × n ÷ codes, halves away from zero.
    int64_t refunded = 0;
    // Codes with status 4 or 8 count as refunded. A null entry is not counted here but still
    // belongs to the total the price is divided by.
    for (const auto& code : codes)
      if (code && (code->item_status == 4 || code->item_status == 8)) ++refunded;
    const int64_t paid = myCoupons_->pay_price.value_or(0);
    const int64_t count = static_cast<int64_t>(codes.size());
    const int64_t product = paid * refunded;
    // Adding half the count before the division does the rounding. With 1000 paid and 3 codes, one
    // refunded gives (1000 + 1) / 3 = 333 and two give (2000 + 1) / 3 = 667. The count can't be
    // zero, as the list is not empty.
    const int64_t amount = (product >= 0 ? product + count / 2 : product - count / 2) / count;
    if (reDetail_) {
      reDetail_->refundCount()->setText(std::to_string(refunded));
      reDetail_->refundPrice()->setText(vzmoney::yuanText(amount) + "元");
    }
    // Runs after the switch so that the shop block, which the button is first placed under,
    // already exists.
    refundVoucher();
  }
  getStoreScore();
  // Comes last, once every block of this state has been made and filled.
  reloadmyView();
}

void VZVoucherController::showPayButton() {
  if (!item_) return;
  if (item_->valid_period_end) {
    const auto end = VZStringUtil::stringToDate(*item_->valid_period_end);
    // The bar is left out only when an end date was read and has passed. An absent or unreadable
    // date still allows payment.
    if (end && *end < kit::Clock::current().date()) return;
  }
  const double w = view()->bounds().size.width;
  payView_ = kit::make<payView>();
  // Covers the bottom 50 points: at a page height of 603 the bar starts at 553.
  payView_->initWithFrame({0, Viewheight_ - 50, w, 50}, "确认支付",
                          kit::guard(weakSelf<VZVoucherController>(), [this] { payOrder(); }));
  payView_->totalLabel()->setText("￥" + vzmoney::yuanText(item_->paying_price.value_or(0)));
  view()->addSubview(payView_);
}

void VZVoucherController::refundVoucher() {
  if (!myCoupons_ || !item_) return;
  bool unused = false;
  for (const auto& code : myCoupons_->items_list) {
    // A single code with status 1 is enough to offer the refund.
    if (code && code->item_status == 1) {
      unused = true;
      break;
    }
  }
  // The price tested is the one in item_, while the refunded share above uses the one in the
  // fetched order. The last test prevents a second button when the page is filled again.
  if (!unused || item_->pay_price.value_or(0) <= 0 || refundButton_) return;
  const double w = view()->bounds().size.width;
  // With no shop block the button starts at 0 and depends on reloadmyView to bring it below the
  // others.
  const double top = applyShopView_ ? applyShopView_->frame().maxY() + kGap : 0;
  refundButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  refundButton_->initWithFrame({7, top, w - 14, 40});
  refundButton_->layer()->setCornerRadius(5);
  refundButton_->setClipsToBounds(true);
  refundButton_->setBackgroundColor(colorWithHex(0xFB2B5E));
  refundButton_->setTitle("退款", kit::ControlStateNormal);
  refundButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  refundButton_->titleLabel()->setFont(vzfont::appFont(15));
  refundButton_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZVoucherController>(), [this] { applicationForDrawback(); })),
      kit::ControlEventTouchUpInside);
  baseScro_->addSubview(refundButton_);
  setContentHeight(refundButton_->frame().maxY() + kGap);
}

void VZVoucherController::reloadmyView() {
  auto header = ensureMyVoucherTop();
  // y is the top of the next block and moves on only past blocks that exist. A header ending at
  // 120 puts a codes block of height 33 at 130, and the next block at 173.
  double y = header->frame().maxY() + kGap;
  if (reDetail_) {
    setTop(*reDetail_, y);
    y = reDetail_->frame().maxY() + kGap;
  }
  if (couponsView_) {
    setTop(*couponsView_, y);
    y = couponsView_->frame().maxY() + kGap;
  }
  // Refund details and the shop exclude each other in this stack.
  if (applyShopView_ && !reDetail_) {
    setTop(*applyShopView_, y);
    y = applyShopView_->frame().maxY() + kGap;
  }
  // The pay bar wins over the refund button. The scroll view gives up the bar's 50 points so that
  // its last block is not hidden behind it.
  if (payView_) {
    auto f = baseScro_->frame();
    baseScro_->setFrame({f.origin.x, f.origin.y, f.size.width, Viewheight_ - 50});
  } else if (refundButton_) {
    setTop(*refundButton_, y);
    y = refundButton_->frame().maxY() + kGap;
  }
  setContentHeight(y);
}
