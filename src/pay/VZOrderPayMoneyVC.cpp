/*
 * Drives the payment of one booking order from loading to leaving the page. The order, handed over
 * by the opener or loaded by booking id, is reduced to an amount, a deduction, an order id and the
 * seconds left, from which the strip, table and pay bar are built. A tap on the bar asks the
 * service to start the payment and hands its answer to a channel. What the channel reports counts
 * while waitingForChannel_ is set, and a reported success goes to the payment check, whose
 * callbacks decide what the page does next. isPaySuccess_ and isCountDown_ together decide whether
 * the time-out alert may appear.
 */
#include "pay/VZOrderPayMoneyVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Application.h"
#include "lq/Convert.h"
#include "pay/VZCountTimeView.h"
#include "pay/VZOrderPayMoneyCell.h"
#include "pay/VZPayButton.h"
#include "pay/VZPayModel.h"
#include "pay/VZPayService.h"
#include "pay/VZPaymentCheck.h"
#include "service/VZAnswer.h"
#include "service/VZBaseNetService.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "ui/pay/VZPayTypeCell.h"
#include "ui/pay/payView.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/routes/VZWalletRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

constexpr char kBalanceRechargeSuccess[] = "BalanceRechargeSuccessNotification";
constexpr char kInfoIdentifier[] = "infoIdentifier";
constexpr char kPayIdentifier[] = "payIdentifier";
constexpr char kVerifying[] = "正在验证订单信息";
// The table does not scroll itself, so its height must hold all the rows. Headers, rows and
// footers take 0.1 + 2 × 44 + 0.1 + 10 + 43 + 4 × 65 + 0.1 = 401.3 points, and the strip's inset
// of 50 makes 451.3, just under 452. A new pay type or a taller row needs a larger kTableHeight.
constexpr double kTop = 64, kStripHeight = 50, kTableHeight = 452, kBottomInset = 50;
// kBalanceRow must follow kPayTypeRows: Balance is at index 1 there, and the amount-due row above
// the pay types moves it to row 2.
constexpr int64_t kPayTypeSection = 1, kBalanceRow = 2;

}  // namespace

// The page owns the strip but others may hold it too, so the timer is stopped here and not left to
// the strip's own end.
VZOrderPayMoneyVC::~VZOrderPayMoneyVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  stopCountDown();
}

void VZOrderPayMoneyVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("在线支付");
  auto& center = kit::NotificationCenter::defaultCenter();
  center.removeObserver(this);  // a view loaded again observes once
  center.addObserver(
      this, kPaySuccessNotification,
      kit::guard(weakSelf<VZOrderPayMoneyVC>(), [this](const kit::Notification&) { baiduWebPaySuccess(); }));
  center.addObserver(this, kBalanceRechargeSuccess,
                     kit::guard(weakSelf<VZOrderPayMoneyVC>(), [this](const kit::Notification&) { getUserBalance(); }));
  // Back in front from the channel's own application: the page takes taps again, and a late
  // answer of the channel is still heard.
  center.addObserver(this, kit::kApplicationDidBecomeActiveNotification,
                     kit::guard(weakSelf<VZOrderPayMoneyVC>(), [this](const kit::Notification&) {
                       // waitingForChannel_ stays set, which is why a result that comes after this
                       // is still accepted by paySucceed, payFailed and payResultUnknown.
                       if (paying_) showPaying(false);
                     }));
  // A web page gives just the booking id, so the views have to wait for the detail; the other
  // openers have already set orderItem_ and the views can be built at once.
  if (fromeType_ == Origin::WebPage) {
    getOrderDetail();
  } else {
    setOrderPayView();
  }
  // Runs beside the loading above, so the balance can arrive before or after the table exists;
  // getUserBalance copes with both.
  getUserBalance();
}

// Made on first use because several entry points may need it first. The callbacks go in by
// position: paid, unknown, not found.
const std::shared_ptr<VZPaymentCheck>& VZOrderPayMoneyVC::paymentCheck() {
  if (!paymentCheck_) {
    paymentCheck_ = kit::make<VZPaymentCheck>();
    auto weak = weakSelf<VZOrderPayMoneyVC>();
    paymentCheck_->initWithPage(self<VZOrderPayMoneyVC>(), {kit::guard(weak, [this] { checkedPaid(); }),
                                                            kit::guard(weak, [this] { showUnknown(); }),
                                                            kit::guard(weak, [this] { paymentNotFound(); })});
  }
  return paymentCheck_;
}

// Services that are already set are kept. This has to run before getOrderDetail and
// getUserBalance, which use the services without testing them.
void VZOrderPayMoneyVC::createModel() {
  if (!payService_) payService_ = kit::make<VZPayService>();
  if (!userService()) setUserService(kit::make<VZUserService>());
  paymentCheck();
}

void VZOrderPayMoneyVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入预约支付订单页面");
  // Back from the web cashier: the order handed to it may have been paid there.
  paymentCheck()->returned();
  // The pop gesture belongs to the navigation controller and is shared by its pages, so the page
  // claims the delegate at each appearance. Without it gestureRecognizerShouldBegin would not be
  // asked.
  if (auto nav = navigationController()) {
    if (const auto& gesture = nav->interactivePopGestureRecognizer())
      gesture->setDelegate(weakSelf<VZOrderPayMoneyVC>());
  }
}

void VZOrderPayMoneyVC::viewDidDisappear(bool animated) {
  VZBaseVC::viewDidDisappear(animated);
  MobClick::endLogPageView("离开预约支付订单页面");
}

// Refuses just the navigation controller's own pop gesture; other recognizers, and any recognizer
// when there is no navigation controller, may begin.
bool VZOrderPayMoneyVC::gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) {
  auto nav = navigationController();
  return !(nav && &gesture == nav->interactivePopGestureRecognizer().get());
}

// ---- Loading ----

void VZOrderPayMoneyVC::getOrderDetail() {
  showLoadingView(*this, "正在加载数据");
  json parameters = {{"subscribe_id", subscribe_id_.value_or("")}};
  payService_->getMyOrderDetail(
      parameters,
      kit::guard(weakSelf<VZOrderPayMoneyVC>(),
                 [this](const std::string&, const std::shared_ptr<VZSubscribeDetailItem>& detail) {
                   hidLoadingView(*this);
                   // The order matters: setOrderPayView reads this detail through
                   // assigmentProperty, which sets order_id_, and the probe after it needs that
                   // id.
                   orderDetailItem_ = detail;
                   setOrderPayView();
                   // A booking opened from a web page may be paid already (or its payment may
                   // await the service's confirmation): the service says which.
                   if (order_id_ && VZStringUtil::shareInstance()->isNONil(order_id_))
                     paymentCheck()->probe(*order_id_);
                 }),
      kit::guard(weakSelf<VZOrderPayMoneyVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        reportFailure(error, response, true);
      }));
}

void VZOrderPayMoneyVC::getUserBalance() {
  userService()->getUserBalanceSuccess(
      kit::guard(weakSelf<VZOrderPayMoneyVC>(),
                 [this](const std::string&, const json& response) {
                   const auto fen =
                       lq::convert::integerOf(vzanswer::member(vzanswer::member(response, "content"), "balance"));
                   // An answer without a whole-number balance leaves the last known one in place.
                   if (!fen) return;
                   myBalance_ = fen;
                   // With no table yet, the stored value is enough: cellForRowAtIndexPath hands it
                   // to the balance cell when that is built.
                   if (!payMoneyTableViw_) return;
                   const kit::IndexPath balanceRow{kPayTypeSection, kBalanceRow};
                   payMoneyTableViw_->reloadRowsAtIndexPaths({balanceRow}, kit::TableViewRowAnimation::None);
                   // Reloading a row drops its selection, so the balance row is selected again
                   // when it is the chosen pay type. A free order has no selection to restore.
                   if (payMent_ == VZPayChannel::Balance && !isFreePay_)
                     payMoneyTableViw_->selectRowAtIndexPath(balanceRow, false, kit::TableViewScrollPosition::None);
                 }),
      kit::guard(weakSelf<VZOrderPayMoneyVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        reportFailure(error, response, false);
      }));
}

// Brings both kinds of order to the same four fields, so that the rest of the page need not ask
// where the order came from. Without an order object the fields keep their former values.
void VZOrderPayMoneyVC::assigmentProperty() {
  if (fromeType_ == Origin::WebPage) {
    if (!orderDetailItem_) return;
    redPrice_ = orderDetailItem_->save_pay.value_or(0);
    goodsDiscountPrice_ = orderDetailItem_->goods_price.value_or(0);
    order_id_ = orderDetailItem_->order_id;
    last_time_ = orderDetailItem_->last_pay_time;
  } else {
    if (!orderItem_) return;
    redPrice_ = orderItem_->red_price.value_or(0);
    goodsDiscountPrice_ = orderItem_->order_price.value_or(0);
    order_id_ = orderItem_->order_id;
    last_time_ = orderItem_->pay_time_left.value_or(0);
  }
}

int64_t VZOrderPayMoneyVC::amountDue() const {
  // 5000 less 1200 gives 3800 fen; 1000 less 1500 would be -500 and becomes 0, so a large
  // deduction never shows as a negative amount.
  return std::max<int64_t>(0, goodsDiscountPrice_ - redPrice_);
}

void VZOrderPayMoneyVC::setOrderPayView() {
  assigmentProperty();
  const kit::Rect bounds = view()->bounds();
  const double w = bounds.width(), h = bounds.height();

  countTimeView_ = kit::make<VZCountTimeView>();
  // A last_time_ of zero or below gives the time-out look at once without running the block, so
  // isCountDown_ stays false and no alert follows from it.
  countTimeView_->initWithFrame({0, kTop, w, kStripHeight}, last_time_);
  countTimeView_->setAlpha(0.7);
  countTimeView_->setTiemOutBlock(kit::guard(weakSelf<VZOrderPayMoneyVC>(), [this] {
    // Recorded before the alert is considered, because the alert may be held back now; payFailed
    // looks at the flag again later.
    isCountDown_ = true;
    checkNeedShowCountDown();
  }));

  scrollView_ = kit::make<kit::ScrollView>();
  // The scrolling area fills what remains between the top bar and the pay bar, and lets the
  // fixed-height table be reached on short screens.
  scrollView_->initWithFrame({0, kTop, w, h - kTop - payView::kHeight});
  scrollView_->setContentSize({w, kTableHeight});
  view()->addSubview(scrollView_);

  payMoneyTableViw_ = kit::make<kit::TableView>();
  payMoneyTableViw_->initWithFrame({0, 0, w, kTableHeight}, kit::TableViewStyle::Grouped);
  payMoneyTableViw_->setBackgroundColor(kit::Color::clearColor());
  payMoneyTableViw_->setBounces(false);
  payMoneyTableViw_->setScrollEnabled(false);
  payMoneyTableViw_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
  payMoneyTableViw_->setSeparatorColor(colorWithHex(0xDFDFDF));
  payMoneyTableViw_->setSeparatorInset({0, 1, 0, 1});
  // The strip lies over the top 50 points of the table, so the first row starts below it.
  payMoneyTableViw_->setContentInset({kStripHeight, 0, kBottomInset, 0});
  payMoneyTableViw_->registerClass<VZOrderPayMoneyCell>(kInfoIdentifier);
  payMoneyTableViw_->registerClass<VZPayTypeCell>(kPayIdentifier);
  payMoneyTableViw_->setDataSource(weakSelf<VZOrderPayMoneyVC>());
  payMoneyTableViw_->setDelegate(weakSelf<VZOrderPayMoneyVC>());
  scrollView_->addSubview(payMoneyTableViw_);
  // Added after the scroll view so that the strip is drawn over the table and not hidden by it.
  view()->addSubview(countTimeView_);

  payView_ = kit::make<payView>();
  payView_->initWithFrame({0, h - payView::kHeight, w, payView::kHeight}, "付款",
                          kit::guard(weakSelf<VZOrderPayMoneyVC>(), [this] { pay(); }));
  view()->addSubview(payView_);

  // A deduction equal to the price counts as free too: 1000 - 1000 = 0. This agrees with
  // amountDue() being 0.
  isFreePay_ = goodsDiscountPrice_ - redPrice_ <= 0;
  payView_->totalLabel()->setText("￥" + vzmoney::yuanText(amountDue()));
  if (isFreePay_) {
    // There is nothing to choose for a free order, so the rows take no selection and payMent_ is
    // left as it was.
    payMoneyTableViw_->setAllowsSelection(false);
    payView_->payButton()->setTitle("确认", kit::ControlStateNormal);
  } else {
    // The preselected row and payMent_ must name the same channel: row 1 is kPayTypeRows[0],
    // Alipay. The table is reloaded first so that the row exists when it is selected.
    payMent_ = VZPayChannel::Alipay;
    payMoneyTableViw_->reloadData();
    payMoneyTableViw_->selectRowAtIndexPath(kit::IndexPath{kPayTypeSection, 1}, false,
                                            kit::TableViewScrollPosition::None);
  }
}

// ---- The table ----

int64_t VZOrderPayMoneyVC::numberOfRowsInSection(kit::TableView&, int64_t section) {
  // Section 1 has the amount-due row and one row per channel: 1 + 4 = 5.
  return section == 0 ? 2 : 1 + int64_t(std::size(kPayTypeRows));
}

std::shared_ptr<kit::TableViewCell> VZOrderPayMoneyVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                             const kit::IndexPath& ip) {
  if (ip.section == kPayTypeSection && ip.row >= 1) {
    auto cell = std::dynamic_pointer_cast<VZPayTypeCell>(table.dequeueReusableCellWithIdentifier(kPayIdentifier));
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // Row 0 of the section is the amount due, hence the shift by one: row 3 reads index 2,
    // WeChatPay.
    const VZPayChannel channel = kPayTypeRows[ip.row - 1];
    // myBalance_ is still empty until the balance request has answered; the reload in
    // getUserBalance brings the row up to date.
    if (channel == VZPayChannel::Balance) cell->setBalance(myBalance_);
    cell->loadObjct(vzpaychannel::rowIndex(channel));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<VZOrderPayMoneyCell>(table.dequeueReusableCellWithIdentifier(kInfoIdentifier));
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  cell->assigmentOrderPayCellWithItem(orderItem_, orderDetailItem_, ip);
  return cell;
}

// These heights are part of the sum behind kTableHeight and must be changed together with it.
std::optional<double> VZOrderPayMoneyVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (ip.section == 0) return 44;
  return ip.row == 0 ? 43 : 65;
}

std::optional<double> VZOrderPayMoneyVC::heightForHeaderInSection(kit::TableView&, int64_t section) {
  return section == 0 ? 0.1 : 10;
}

std::optional<double> VZOrderPayMoneyVC::heightForFooterInSection(kit::TableView&, int64_t) {
  return 0.1;
}

// An empty view, so that the header height shows as a plain gap.
std::shared_ptr<kit::View> VZOrderPayMoneyVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  auto header = kit::make<kit::View>();
  header->initWithFrame({});
  return header;
}

std::optional<kit::IndexPath> VZOrderPayMoneyVC::willSelectRowAtIndexPath(kit::TableView& table,
                                                                          const kit::IndexPath& ip) {
  // Returning nothing refuses the selection, so a tap on an information row leaves the chosen pay
  // type selected.
  if (ip.section != kPayTypeSection || ip.row < 1) return std::nullopt;
  // The table may have no cell for the row at this moment; the selection is then still accepted,
  // without the cell's change of look.
  if (auto cell = std::dynamic_pointer_cast<VZPayTypeCell>(table.cellForRowAtIndexPath(ip))) {
    cell->setSelected(true);
    cell->transformed(true);
  }
  return ip;
}

std::optional<kit::IndexPath> VZOrderPayMoneyVC::willDeselectRowAtIndexPath(kit::TableView& table,
                                                                            const kit::IndexPath& ip) {
  if (ip.section != kPayTypeSection || ip.row < 1) return std::nullopt;
  if (auto cell = std::dynamic_pointer_cast<VZPayTypeCell>(table.cellForRowAtIndexPath(ip))) {
    if (cell->isSelected()) cell->setSelected(false);
  }
  return ip;
}

void VZOrderPayMoneyVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // Repeats the limits of willSelectRowAtIndexPath because row - 1 is used as an array index: row
  // 0 would read before the first channel.
  if (isFreePay_ || ip.section != kPayTypeSection || ip.row < 1) return;
  payMent_ = kPayTypeRows[ip.row - 1];
}

// ---- Paying ----

void VZOrderPayMoneyVC::pay() {
  // A tap that reaches the page before it has appeared (the second of a double tap on the button
  // that opened it) pays nothing; nor does one while a payment is on its way.
  if (!isVisibleForAppearance() || paying_) return;
  // A payment the service has not confirmed is asked about again, never paid a second time.
  if (paymentCheck()->isPaid()) return;
  if (paymentCheck()->isUnconfirmed()) {
    paymentCheck()->askAgain();
    return;
  }
  // Apple Pay is offered by no row: no road is built for it.
  vzpaybutton::pay(*this, VZStringUtil::shareInstance()->isNONil(order_id_), isFreePay_, payMent_,
                   {[this](VZPayChannel channel) { payToService(channel); }, [this] { payWithBalance(); }});
}

// Needs order_id_ to hold a value, since it is dereferenced here; pay() passes on whether there is
// one. Nothing is handed to a channel until the service has answered.
void VZOrderPayMoneyVC::payToService(VZPayChannel channel) {
  showLoadingView(*this, kVerifying, false);
  json parameters = {{"third_party", vzpaychannel::party(channel).value_or("")}, {"order_id", *order_id_}};
  payService_->payByWXparames(
      parameters,
      kit::guard(weakSelf<VZOrderPayMoneyVC>(),
                 [this](const std::string&, const json& response) {
                   hidLoadingView(*this);
                   // The channel comes from the service's answer and not from the row tapped. It
                   // stays empty when the answer names none that can report back, and
                   // baiduWebPaySuccess takes that as the mark of the web cashier.
                   awaitedChannel_ = VZPayModel::reportedChannel(
                       vzanswer::member(vzanswer::member(response, "content"), "pay_party"));
                   // Set before the hand-off because the channel may answer within
                   // payOrderWithInfo. A result in that call clears the flag again, and the test
                   // after it then leaves the pay bar unlocked.
                   waitingForChannel_ = true;
                   paymentCheck()->handedOff(*order_id_);
                   VZPayModel::shareInstance()->payOrderWithInfo(response, weakSelf<VZOrderPayMoneyVC>());
                   // With its channel until the channel answers: no second payment meanwhile.
                   if (waitingForChannel_ && awaitedChannel_) showPaying(true);
                 }),
      kit::guard(weakSelf<VZOrderPayMoneyVC>(),
                 [this, channel](const std::optional<kit::Error>& error, const json& response) {
                   hidLoadingView(*this);
                   // The service pays a free order as it answers: without its answer, it may
                   // have.
                   if (channel == VZPayChannel::Free && VZBaseNetService::answerLost(error, response)) {
                     // Reporting a plain failure would offer the order for payment again although
                     // it may be settled, so the result is treated as unknown.
                     startUnknown();
                     return;
                   }
                   reportFailure(error, response, true);
                 }));
}

bool VZOrderPayMoneyVC::paySucceed(VZPayChannel payType) {
  // While Alipay is awaited, a WeChat success changes nothing. An empty awaitedChannel_ equals no
  // channel, so a web cashier payment does not pass here either.
  if (!waitingForChannel_ || awaitedChannel_ != payType) return true;
  // Cleared before the check starts, so a second report of the same result is ignored.
  waitingForChannel_ = false;
  startCheck();
  return true;
}

bool VZOrderPayMoneyVC::payFailed(const std::optional<std::string>& message) {
  // A failure does not say which channel it comes from, so waiting for an answer is the whole
  // test.
  if (!waitingForChannel_) return true;
  waitingForChannel_ = false;
  isPaySuccess_ = false;
  // The check is stopped before showPaying(false), which draws the pay bar by the check's state.
  paymentCheck()->stop();
  showPaying(false);
  if (message) showErrorTip(*this, *message);
  // The countdown goes on during the hand-off and may have ended meanwhile; with isPaySuccess_ now
  // false, the time-out alert can be shown.
  checkNeedShowCountDown();
  return true;
}

bool VZOrderPayMoneyVC::payResultUnknown(VZPayChannel payType) {
  // The same gate as in paySucceed: the result must be awaited and come from the awaited channel.
  if (!waitingForChannel_ || awaitedChannel_ != payType) return true;
  waitingForChannel_ = false;
  startUnknown();
  return true;
}

void VZOrderPayMoneyVC::startUnknown() {
  stopCountDown();
  isPaySuccess_ = true;  // no time-out alert for a payment that may have been made
  paymentCheck()->resultUnknown(order_id_.value_or(""));
}

void VZOrderPayMoneyVC::startCheck() {
  stopCountDown();
  // Means reported here, not confirmed. It holds back the time-out alert and tells checkedPaid
  // that this page made the payment; paymentNotFound takes it back.
  isPaySuccess_ = true;
  checkNeedShowCountDown();
  paymentCheck()->paymentReported(order_id_.value_or(""));
}

void VZOrderPayMoneyVC::showPaying(bool paying) {
  paying_ = paying;
  // Turning the lock off must not open the rows of a free order, hence the second condition.
  if (payMoneyTableViw_) payMoneyTableViw_->setAllowsSelection(!paying && !isFreePay_);
  if (!payView_) return;
  if (paying) {
    payView_->payButton()->setTitle(VZPaymentCheck::kCheckingText, kit::ControlStateNormal);
    payView_->payButton()->setEnabled(false);
  } else {
    // The check draws the bar, since an unconfirmed or paid order must not get the ordinary
    // caption back; the text given is the one for an order that can be paid.
    paymentCheck()->showOn(*payView_, isFreePay_ ? "确认" : "付款");
  }
}

bool VZOrderPayMoneyVC::isPaymentUnderWay() {
  // With its channel, or reported and not yet answered for by the service.
  return paying_ || (paymentCheck()->isUnconfirmed() && !paymentCheck()->isUnknown());
}

// Undoes startCheck: with both flags cleared the time-out alert is possible again, and the strip
// counts on from where it was stopped.
void VZOrderPayMoneyVC::paymentNotFound() {
  waitingForChannel_ = false;
  isPaySuccess_ = false;
  showPaying(false);
  if (countTimeView_) countTimeView_->resumeTimer();
}

void VZOrderPayMoneyVC::checkedPaid() {
  paying_ = false;
  // The page's own payment (reported, or handed off and found paid on the return to the
  // foreground) moves on; an order found paid when the page opened only says so.
  if (isPaySuccess_ || waitingForChannel_) {
    // Cleared before the page moves on, so that a late answer of the channel starts nothing on a
    // page being left.
    waitingForChannel_ = false;
    verifyPaySucceed();
    return;
  }
  showPaid();
}

void VZOrderPayMoneyVC::showPaid() {
  // Stopped before the text is set, or the next tick could write the time over it.
  stopCountDown();
  isPaySuccess_ = true;
  if (countTimeView_) countTimeView_->timeLabel()->setText(kPaidText);
  if (payView_) paymentCheck()->showOn(*payView_, "付款");
}

void VZOrderPayMoneyVC::showUnknown() {
  paying_ = false;
  // The rows may be chosen again, but that pays nothing: while the payment is unconfirmed, pay()
  // asks the service again and returns.
  if (payMoneyTableViw_) payMoneyTableViw_->setAllowsSelection(!isFreePay_);
  stopCountDown();
  isPaySuccess_ = true;  // no time-out alert for a payment that may have been made
  if (countTimeView_) countTimeView_->timeLabel()->setText(kUnknownText);
  if (payView_) paymentCheck()->showOn(*payView_, "付款");
}

void VZOrderPayMoneyVC::verifyPaySucceed() {
  // Popping can release the last other reference to the page, so this one keeps it alive until the
  // method ends.
  auto keep = self<VZOrderPayMoneyVC>();
  auto nav = navigationController();
  // The web cashier that was paid on is left behind the result.
  if (nav && nav->topViewController() != keep) nav->popToViewController(keep, false);
  if (fromeType_ == Origin::WebPage) {
    // The delegate is told before the pop, so the opener knows the result by the time it is in
    // front again.
    if (auto d = delegate()) d->paySuccess(orderDetailItem_ ? orderDetailItem_->order_id.value_or("") : "");
    if (nav) nav->popViewControllerAnimated(true);
    return;
  }
  if (fromeType_ != Origin::CommitPage && fromeType_ != Origin::ScanToPay) return;
  // The result page is opened for the first entry of the order's list; an empty list, a null entry
  // or one without an id leaves bookingId unset.
  std::optional<std::string> bookingId;
  if (orderItem_ && !orderItem_->items_list.empty() && orderItem_->items_list.front() &&
      orderItem_->items_list.front()->item_id)
    bookingId = std::to_string(*orderItem_->items_list.front()->item_id);
  if (!bookingId) {
    // A paid order that names no booking has no result page to show.
    showErrorTip(*this, "支付成功");
    if (nav) nav->popToRootViewControllerAnimated(true);
    return;
  }
  pushVC(fromeType_ == Origin::CommitPage ? VZRoutes::bookingResult(*bookingId)
                                          : VZRoutes::addOrderSuccess(*bookingId));
}

void VZOrderPayMoneyVC::popToGoodsPage() {
  auto nav = navigationController();
  if (!nav) return;
  // Walks from the bottom of the stack, so of several goods pages the one nearest the root is
  // taken. With none, the stack stays as it is.
  for (const auto& vc : nav->viewControllers()) {
    if (vc && VZRoutes::isGoodsPage(*vc)) {
      nav->popToViewController(vc, true);
      // Leaves the loop at once, since the pop has just changed the stack being walked.
      return;
    }
  }
}

// ---- The time-out ----

void VZOrderPayMoneyVC::checkNeedShowCountDown() {
  // Both are needed: the time has run out and no payment is reported, possibly made or found. An
  // order paid in the last second thus raises no alert.
  if (!isPaySuccess_ && isCountDown_) countDownAction();
}

void VZOrderPayMoneyVC::countDownAction() {
  // Behind another screen no alert is shown; isCountDown_ stays set for a later call.
  if (!isVisibleScreen()) return;
  const bool booking = fromeType_ != Origin::WebPage;
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("", booking ? "支付超时，订单已取消，请重新下单" : "支付超时，订单已取消", {}, std::nullopt, {});
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel,
                            kit::guard(weakSelf<VZOrderPayMoneyVC>(), [this] { jumpToOrderList(); }));
  // An order opened from a web page has no booking page of this application behind it, so just the
  // cancel button is offered.
  if (booking) {
    alert->addButtonWithTitle("重新下单", kit::AlertActionStyle::Default,
                              kit::guard(weakSelf<VZOrderPayMoneyVC>(), [this] { reOrder(); }));
  }
  alert->show();
}

void VZOrderPayMoneyVC::reOrder() {
  auto keep = self<VZOrderPayMoneyVC>();
  auto nav = navigationController();
  // Scan-to-pay starts over from the root; otherwise the delegate is called first and the page
  // goes back one step to its opener.
  if (fromeType_ == Origin::ScanToPay) {
    if (nav) nav->popToRootViewControllerAnimated(true);
    return;
  }
  if (auto d = delegate()) d->cleanSubscribeTimeAndRedItem();
  if (nav) nav->popViewControllerAnimated(true);
}

void VZOrderPayMoneyVC::jumpToOrderList() {
  // Cancelling the alert leaves by the same route as the back button, chosen by origin, including
  // the refusal while a payment is under way.
  goBack();
}

void VZOrderPayMoneyVC::goBack() {
  auto keep = self<VZOrderPayMoneyVC>();
  // A payment on its way ends on this page (and on its result page when it is made).
  if (isPaymentUnderWay()) {
    showErrorTip(*this, VZPaymentCheck::kCheckingText);
    return;
  }
  // Past this point the page is being left, and a running timer could still raise the time-out
  // alert.
  stopCountDown();
  auto nav = navigationController();
  if (!nav) return;
  switch (fromeType_) {
    case Origin::CommitPage:
      // Skips the commit page, whose order has been created already, and returns to the goods page
      // before it.
      popToGoodsPage();
      break;
    case Origin::ScanToPay:
      nav->popToRootViewControllerAnimated(true);
      break;
    case Origin::WebPage:
      nav->popViewControllerAnimated(true);
      break;
    default:
      break;
  }
}

bool VZOrderPayMoneyVC::clickClose() {
  auto keep = self<VZOrderPayMoneyVC>();
  // With the flags cleared, a result that arrives after the cashier was closed is ignored, and the
  // page goes to the root without the question goBack asks.
  waitingForChannel_ = false;
  paying_ = false;
  stopCountDown();
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
  return true;
}

void VZOrderPayMoneyVC::baiduWebPaySuccess() {
  isPaySuccess_ = true;
  // A payment handed to the web cashier is checked with the service as a channel's reported
  // success is; the cashier's success page alone is no proof.
  if (!waitingForChannel_ || awaitedChannel_) return;
  // Cleared first, so that the notification arriving twice starts one check.
  waitingForChannel_ = false;
  startCheck();
}

void VZOrderPayMoneyVC::stopCountDown() {
  // There is no strip until setOrderPayView has run, for example while the detail is loading or
  // after it failed to load.
  if (countTimeView_) countTimeView_->stopTimer();
}

bool VZOrderPayMoneyVC::isVisibleScreen() const {
  auto nav = navigationController();
  return nav && dynamic_cast<VZOrderPayMoneyVC*>(nav->visibleViewController().get()) != nullptr;
}

void VZOrderPayMoneyVC::reportFailure(const std::optional<kit::Error>& error, const json& response,
                                      bool onlyWhenVisible) {
  // Loading and paying pass true, so their errors stay quiet behind another screen; the balance
  // request passes false and its error is passed on either way.
  if (onlyWhenVisible && !isVisibleScreen()) return;
  showNetWrokError(error, response);
}
