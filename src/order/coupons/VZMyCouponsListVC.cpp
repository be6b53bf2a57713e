/*
 * Shows five order lists as pages of a swipe view under a tab header and keeps the two in step: a
 * chosen tab scrolls the swipe view, and the end of a swipe selects the tab. A list is made when
 * the swipe view first asks for its page, and then kept. The lists report taps to this page as
 * their delegate, together with the state of the order, and the page turns them into pushed
 * screens. Whether the page was opened after a payment changes how it is left.
 */
#include "order/coupons/VZMyCouponsListVC.h"

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZEvaluationRoutes.h"
#include "ui/routes/VZOrderRoutes.h"
#include "umeng/MobClick.h"

namespace {

constexpr const char* kPageName = "进入我的团购页面";
// The position of a title is its tab number, which also indexes the kinds in listKindOf and the
// lists in lists_, so a title can't be moved alone.
constexpr const char* kTitles[] = {"全部", "未消费", "未付款", "已完成", "退款单"};

}  // namespace

int64_t VZMyCouponsListVC::listKindOf(int64_t tab) {
  static constexpr int64_t kinds[] = {VZMyVouchersController::kAll, VZMyVouchersController::kUnconsumed,
                                      VZMyVouchersController::kUnpaid, VZMyVouchersController::kCompleted,
                                      VZMyVouchersController::kRefund};
  // A tab outside 0 to 4 falls back to the list of all orders, while listAt answers such a tab
  // with null.
  return tab >= 0 && tab < kTabCount ? kinds[tab] : VZMyVouchersController::kAll;
}

std::shared_ptr<VZMyVouchersController> VZMyCouponsListVC::listAt(int64_t tab) const {
  return tab >= 0 && tab < kTabCount ? lists_[size_t(tab)] : nullptr;
}

void VZMyCouponsListVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("我的团购");
  rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rightBtn_->setTitle(std::string("说明"), kit::ControlStateNormal);
  rightBtn_->titleLabel()->setFont(vzfont::appFont(15));
  rightBtn_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  // The handler is tied to a weak reference, so the button, which the page owns, doesn't hold the
  // page in turn.
  rightBtn_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZMyCouponsListVC>(), [this] { VoucherInstruction(); })),
      kit::ControlEventTouchUpInside);
  // The button sits in the navigation bar, which other screens share, and not in the page's own
  // view. That is why viewWillAppear shows it and viewWillDisappear hides it. In a bar of 320 by
  // 44 its frame is x 260, y 2.
  if (auto nav = navigationController()) {
    const auto bar = nav->navigationBar()->bounds().size;
    rightBtn_->setFrame({bar.width - 60, (bar.height - 40) / 2, 60, 40});
    nav->navigationBar()->addSubview(rightBtn_);
  }
  createHeaderView();
  createSwipeView();
}

void VZMyCouponsListVC::createHeaderView() {
  headerView_ = kit::make<VZMyVoucherSelectHeader>();
  headerView_->initWithFrame({0, vzsystem::isSystem7OrLater() ? 64.0 : 44.0, view()->bounds().size.width, 37},
                             std::vector<std::string>(std::begin(kTitles), std::end(kTitles)));
  headerView_->setZoomCurrentSelectedTitle(true);
  headerView_->setIsNeedLineView(true);
  headerView_->setDelegate(weakSelf<VZMyCouponsListVC>());
  view()->addSubview(headerView_);
}

void VZMyCouponsListVC::createSwipeView() {
  const double w = view()->bounds().size.width;
  swipeView_ = kit::make<lq::SwipeView>();
  // From system 7 on the swipe view starts at the top of the screen and runs under the tab header.
  // The lists make up for it with a top inset of 101, the header's 64 plus its height of 37.
  if (vzsystem::isSystem7OrLater())
    swipeView_->initWithFrame({0, 0, w, kit::Screen::main().bounds().size.height});
  else
    swipeView_->initWithFrame({0, 44, w, view()->bounds().size.height - 44});
  swipeView_->setDataSource(weakSelf<VZMyCouponsListVC>());
  swipeView_->setDelegate(weakSelf<VZMyCouponsListVC>());
  swipeView_->setAlignment(lq::SwipeViewAlignment::Center);
  swipeView_->setPagingEnabled(true);
  swipeView_->setBounces(false);
  view()->addSubview(swipeView_);
  // The swipe view is added after the tab header and would cover it, so it goes to the back.
  view()->sendSubviewToBack(swipeView_);
  // pageIndex_ is read here and nowhere else in the set-up, so setPageIndex has to be called
  // before the view loads to have an effect.
  swipeView_->scrollToPage(pageIndex_, 0);
}

std::shared_ptr<kit::View> VZMyCouponsListVC::viewForItemAtIndex(lq::SwipeView& swipeView, int64_t index,
                                                                 std::shared_ptr<kit::View>) {
  if (index < 0 || index >= kTabCount) return nullptr;
  auto& list = lists_[size_t(index)];
  // The list is kept with its rows, so coming back to a tab doesn't make it anew, and the view
  // offered for reuse is ignored. The kind has to be set before the list loads, because its first
  // request is built from it.
  if (!list) {
    list = kit::make<VZMyVouchersController>();
    list->initWithVoucherCellState(listKindOf(index));
    list->setParentVC(self<kit::ViewController>());
    list->setDelegate(weakSelf<VZMyCouponsListVC>());
  }
  auto v = list->view();
  v->setFrame({0, 0, swipeView.bounds().size.width, swipeView.bounds().size.height});
  return v;
}

void VZMyCouponsListVC::swipeViewDidEndDecelerating(lq::SwipeView& swipeView) {
  if (headerView_) headerView_->setSelectIndex(long(swipeView.currentItemIndex()));
}

void VZMyCouponsListVC::didSelectedItemIndex(long index) {
  if (swipeView_) swipeView_->scrollToItemAtIndex(index, 0);
}

void VZMyCouponsListVC::VoucherInstruction() {
  // The explanation page is made at the first tap and the same one is pushed again later.
  if (!explainVC_) explainVC_ = VZRoutes::explainPage(1);
  pushVC(explainVC_);
}

void VZMyCouponsListVC::onVouchersIndexSelected(const std::shared_ptr<VZCouponsItem>& item, int64_t state) {
  if (!item) return;
  pushVC(VZRoutes::boughtVoucher(item, state, true));
}

void VZMyCouponsListVC::onVouchersPayClick(const std::shared_ptr<VZCouponsItem>& item, int64_t state) {
  if (!item) return;
  // The list has already worked out the state for this order, also in the list of all orders. Only
  // unpaid and completed orders lead anywhere; a tap with another state does nothing.
  if (state == VZMyVouchersController::kUnpaid) {
    VZRoutes::DealOrderConfirmation c;
    // An unknown count becomes an empty text, not "0".
    c.orderCount = item->total_items_num ? std::to_string(*item->total_items_num) : "";
    c.orderType = "coupons";
    c.orderID = item->order_id.value_or("");
    c.orderInfo = item;
    c.rePay = true;
    // Without a red packet amount above zero userRed stays unset, so the confirmation page gets no
    // packet instead of one worth nothing.
    if (item->red_price && *item->red_price > 0) {
      c.userRed = kit::make<VZRedPacketItem>();
      c.userRed->red_value = vzmoney::yuanText(*item->red_price);
    }
    pushVC(VZRoutes::dealOrderConfirm(c));
  } else if (state == VZMyVouchersController::kCompleted) {
    const auto& shop = item->store_info;
    pushVC(VZRoutes::evaluation(item->order_id.value_or(""), shop ? shop->store_name.value_or("") : "",
                                shop ? shop->store_logo.value_or("") : "", 2, {}));
  }
}

bool VZMyCouponsListVC::gestureRecognizerShouldBegin(kit::GestureRecognizer& recognizer) {
  auto nav = navigationController();
  // Refuses just the navigation controller's swipe-back gesture and lets others begin. It takes
  // effect for that gesture once viewWillAppear has made this page its delegate, which happens
  // only after a payment; leaving then goes through goBack.
  return !(nav && nav->interactivePopGestureRecognizer().get() == &recognizer);
}

void VZMyCouponsListVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView(kPageName);
  if (rightBtn_) rightBtn_->setHidden(false);
  VZRoutes::hidesTabBar(true, true);
  if (fromPay_) {
    if (auto nav = navigationController(); nav && nav->interactivePopGestureRecognizer())
      nav->interactivePopGestureRecognizer()->setDelegate(weakSelf<VZMyCouponsListVC>());
  }
}

void VZMyCouponsListVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView(kPageName);
  if (rightBtn_) rightBtn_->setHidden(true);
}

void VZMyCouponsListVC::goBack() {
  auto nav = navigationController();
  if (!nav) return;
  if (!fromPay_) {
    nav->popViewControllerAnimated(true);
    return;
  }
  // After a payment the stack is searched from its first screen for a voucher page or a list of
  // this class. With home, voucher page, confirmation and this page on it, going back lands on the
  // voucher page and skips the confirmation.
  for (const auto& screen : nav->viewControllers()) {
    if (VZRoutes::isVoucherPage(*screen) || dynamic_cast<VZMyCouponsListVC*>(screen.get())) {
      // Without a deal page below, going back still leaves the page.
      if (screen.get() == this)
        nav->popViewControllerAnimated(true);
      else
        nav->popToViewController(screen, true);
      // Ends at the first match; otherwise this page, which matches as well, would start a second
      // pop.
      return;
    }
  }
}
