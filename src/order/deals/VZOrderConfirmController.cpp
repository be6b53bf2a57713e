/*
 * Runs the payment step of a group-deal order: it shows the amount, lets the user pick a pay
 * channel and a red packet, sends the pay request and follows its result to the success screen.
 * viewDidLoad fixes the amount in orderPaying_, and a packet chosen later derives paying_price_
 * and isFreePay_ from it. pay() leads to payToService for a channel or to payByBalance for the
 * password board; both paths hold paying_ while their request is open. A reported success or a
 * lost answer goes to the payment check, which calls toSuccessView once it finds the order paid.
 */
#include "order/deals/VZOrderConfirmController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationBar.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "order/coupons/VZMyCouponsListVC.h"
#include "order/deals/confirmTop.h"
#include "pay/VZPayButton.h"
#include "pay/VZPayModel.h"
#include "pay/VZPayService.h"
#include "pay/VZPaymentCheck.h"
#include "service/VZAnswer.h"
#include "service/VZBaseNetService.h"
#include "service/VZServices.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VScrollView.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "ui/pay/VZPayTypeCell.h"
#include "ui/pay/payView.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/routes/VZPayRoutes.h"
#include "ui/routes/VZPromoRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/routes/VZWalletRoutes.h"
#include "umeng/MobClick.h"

using nlohmann::json;
using vzanswer::member;

namespace {

constexpr const char* kEnterPage = "进入确认订单页面";
constexpr const char* kLeavePage = "离开确认订单页面";
constexpr const char* kRechargeDone = "BalanceRechargeSuccessNotification";
// The balance's position both in the table and in kRowPayTypes. Reordering that array means
// changing this too, or the balance would be drawn on another channel's row.
constexpr int64_t kBalanceRow = 1;
// The header is this high without a red packet; get() switches it to confirmTop::kHeight while one
// is chosen.
constexpr double kPlainHeaderHeight = 91, kRedRowHeight = 44;
constexpr const char* kNoRedPacket = "未使用";

}  // namespace

// Both observers were registered under this page's address, so they are taken out before the
// address becomes invalid.
VZOrderConfirmController::~VZOrderConfirmController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  // A pay request that will not be answered leaves no loading view behind.
  if (paying_) hidLoadingView();
}

// Built on first use and then kept, so callers need not care whether createModel has run. The
// callbacks hold the page weakly: the page owns the check, and a strong capture would keep both
// alive for good.
const std::shared_ptr<VZPaymentCheck>& VZOrderConfirmController::paymentCheck() {
  if (!paymentCheck_) {
    paymentCheck_ = kit::make<VZPaymentCheck>();
    auto weak = weakSelf<VZOrderConfirmController>();
    // Unknown or not found, the pay bar reads as the check has it.
    auto showBar = kit::guard(weak, [this] {
      // The check may report before viewDidLoad has built the pay bar, hence the test.
      if (payView_) paymentCheck()->showOn(*payView_, "确认支付");
    });
    paymentCheck_->initWithPage(self<VZOrderConfirmController>(),
                                {kit::guard(weak, [this] { toSuccessView(); }), showBar, showBar});
  }
  return paymentCheck_;
}

// A user service set beforehand is kept, and one is made only where none is there. The last call
// is for its side effect of building the check.
void VZOrderConfirmController::createModel() {
  vzservices::madeOnce(payService_);
  if (!userService()) {
    auto service = kit::make<VZUserService>();
    service->init();
    setUserService(service);
  }
  paymentCheck();
}

void VZOrderConfirmController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  createModel();
  view()->setBackgroundColor(colorWithHex(0xEBEBEB));
  setTitle("确认订单");
  const double width = view()->bounds().size.width;
  const bool seventhOrLater = vzsystem::isSystem7OrLater();
  // The height shared by the form and the pay bar. With 667 on system 7 or later, the scroll view
  // is 617 high and the bar starts at 614 and ends at 667, so the two overlap by 3.
  const double usable = seventhOrLater ? kit::Screen::main().bounds().size.height : view()->bounds().size.height - 44;

  // payByBalance can send the user off to recharge. When that succeeds the balance is read again,
  // so the next tap on pay compares against the new amount.
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kRechargeDone,
      kit::guard(weakSelf<VZOrderConfirmController>(), [this](const kit::Notification&) { getUserBalance(); }));
  // The web cashier reached its success page: the payment is checked with the service as a
  // channel's reported success is.
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kPaySuccessNotification, kit::guard(weakSelf<VZOrderConfirmController>(), [this](const kit::Notification&) {
        // The notification does not say which page it is for, so the flag payToService sets for
        // the web cashier decides. It is cleared before the check starts, and a repeated
        // notification then does nothing.
        if (!atWebCashier_) return;
        atWebCashier_ = false;
        checkOrderStatus();
      }));

  contentScroll_ = VScrollView::content({0, seventhOrLater ? 0.0 : 44.0, width, usable - 50});
  contentScroll_->setClipsToBounds(false);
  contentScroll_->setDelegate(std::dynamic_pointer_cast<kit::TableViewDelegate>(self<kit::ViewController>()));
  view()->addSubview(contentScroll_);

  // The amounts come from the order record when an unpaid order is paid again, else from the
  // order the submit page created.
  std::optional<int64_t> total;
  if (rePay_) {
    if (orderInfo_) paying_price_ = orderInfo_->paying_price, total = orderInfo_->order_price;
  } else if (myItem_) {
    paying_price_ = myItem_->paying_price, total = myItem_->order_price;
  }
  // Only a known zero makes the order free here. With no amount, isFreePay_ stays as the opener
  // set it.
  if (paying_price_ && *paying_price_ == 0) isFreePay_ = true;
  // The amount before any packet chosen on this page. get() starts from it each time, so changing
  // from one packet to another does not deduct both.
  orderPaying_ = paying_price_;

  confirmTopView_ = kit::make<confirmTop>();
  confirmTopView_->initWithFrame({0, 15, width, 91});
  confirmTopView_->order_count()->setText(orderCount_);
  confirmTopView_->order_total()->setText("￥" + vzmoney::yuanText(total.value_or(0)));
  // A packet the order came with is only displayed: nothing is subtracted from paying_price_ here.
  // A value that cannot be read as an amount shows as 0.
  if (userRed_) {
    const auto red = userRed_->red_value ? vzmoney::fenFromText(*userRed_->red_value) : std::nullopt;
    confirmTopView_->redValueLabel()->setText("-￥" + vzmoney::yuanText(red.value_or(0)));
  } else {
    auto f = confirmTopView_->frame();
    confirmTopView_->setFrame({f.origin.x, f.origin.y, f.size.width, 91});
  }
  contentScroll_->addSubview(confirmTopView_);

  pay_type_ = vzlabel::clear({}, 12, 0x999999);
  pay_type_->setText("支付方式");
  contentScroll_->addSubview(pay_type_);

  payTypeTableView_ = kit::make<kit::TableView>();
  payTypeTableView_->initWithFrame({0, 0, width, 260});
  vzview::panel(*payTypeTableView_);
  payTypeTableView_->setDataSource(std::dynamic_pointer_cast<kit::TableViewDataSource>(self<kit::ViewController>()));
  payTypeTableView_->setDelegate(std::dynamic_pointer_cast<kit::TableViewDelegate>(self<kit::ViewController>()));
  payTypeTableView_->setScrollEnabled(false);
  payTypeTableView_->setClipsToBounds(true);
  payTypeTableView_->setRowHeight(65);
  contentScroll_->addSubview(payTypeTableView_);
  // A new order that came without a red packet may take one here.
  if (!rePay_ && !userRed_) buildRedRow(width);
  // Runs once the header, the caption, the table and the optional red row exist, since it places
  // them all; the frames given before are provisional.
  layoutForm();

  payView_ = kit::make<::payView>();
  payView_->initWithFrame({0, seventhOrLater ? usable - 53 : usable, width, 53}, "确认支付",
                          kit::guard(weakSelf<VZOrderConfirmController>(), [this] {
                            pay();
                            MobClick::event("add_querenzhifu");
                          }));
  payView_->totalLabel()->setText(vzmoney::yuanText(paying_price_.value_or(0)));
  view()->addSubview(payView_);

  // The preset channel has to agree with the first entry of kRowPayTypes, because row 0 is the one
  // marked as selected below. Otherwise the user would pay by a channel other than the one shown.
  payMent_ = VZPayChannel::Alipay;
  payTypeTableView_->reloadData();
  payTypeTableView_->selectRowAtIndexPath(kit::IndexPath{0, 0}, false, kit::TableViewScrollPosition::None);
  if (auto cell = payTypeTableView_->cellForRowAtIndexPath(kit::IndexPath{0, 0})) cell->setSelected(true);
  // Comes last because its answer reloads a row of the table and may select it again.
  getUserBalance();
}

void VZOrderConfirmController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView(kEnterPage);
  // Back from the web cashier: the order handed to it may have been paid there.
  paymentCheck()->returned();
  // The button sits on the navigation bar, not in this page's view, so it has to be shown here and
  // hidden in viewWillDisappear by hand.
  ensureRightBtn();
  rightBtn_->setHidden(false);
  VZRoutes::hidesTabBar(true, true);
  if (auto nav = navigationController()) {
    // As the gesture's delegate the page can refuse the back swipe, which
    // gestureRecognizerShouldBegin does.
    if (const auto& gesture = nav->interactivePopGestureRecognizer())
      gesture->setDelegate(std::dynamic_pointer_cast<kit::GestureRecognizerDelegate>(self<kit::ViewController>()));
  }
}

void VZOrderConfirmController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView(kLeavePage);
  // The navigation bar is shared by the whole stack, so a button left visible would offer to
  // cancel this order on top of another screen.
  if (rightBtn_) rightBtn_->setHidden(true);
  // The screens above this one may be swiped back again.
  if (auto nav = navigationController()) {
    const auto& gesture = nav->interactivePopGestureRecognizer();
    // Cleared only while this page is still the delegate, so that one set by another screen in the
    // meantime survives. The cast gives the address of the delegate base, which is what the
    // gesture holds.
    if (gesture && gesture->delegate().get() == static_cast<kit::GestureRecognizerDelegate*>(this))
      gesture->setDelegate({});
  }
}

void VZOrderConfirmController::viewDidDisappear(bool animated) {
  VZBaseVC::viewDidDisappear(animated);
}

// Makes the button once and keeps it for later appearances. Its frame is centred on the bar's
// height: a bar of 375 by 44 gives x 315 and y 2. Without a navigation controller the view's width
// and a height of 44 stand in.
void VZOrderConfirmController::ensureRightBtn() {
  if (rightBtn_) return;
  auto nav = navigationController();
  const auto bar = nav ? nav->navigationBar()->frame().size : kit::Size{view()->bounds().size.width, 44};
  rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rightBtn_->initWithFrame({bar.width - 60, (bar.height - 40) / 2, 60, 40});
  rightBtn_->setTitle("取消", kit::ControlStateNormal);
  rightBtn_->setTitleColor(kit::Color::grayColor(), kit::ControlStateNormal);
  rightBtn_->titleLabel()->setFont(vzfont::appFont(15));
  // The page owns the button, so the action locks a weak reference instead of keeping the page
  // alive through its own control.
  rightBtn_->addTarget(
      this,
      [weak = weakSelf<VZOrderConfirmController>()] {
        if (auto page = weak.lock()) page->cancelOrderAction();
      },
      kit::ControlEventTouchUpInside);
  if (nav) nav->navigationBar()->addSubview(rightBtn_);
}

// False without a navigation controller, and also while another screen is on top or presented over
// the page.
bool VZOrderConfirmController::isVisibleScreen() const {
  auto nav = navigationController();
  return nav && nav->visibleViewController().get() == this;
}

void VZOrderConfirmController::showFailure(const std::optional<kit::Error>& error, const json& response) {
  // An answer can arrive after the user has moved on; its error is then dropped instead of
  // appearing over an unrelated screen.
  if (isVisibleScreen()) showNetWrokError(error, response);
}

// Refuses just the navigation controller's own back swipe, so that the page is left through its
// buttons. Any other recognizer asking here may begin.
bool VZOrderConfirmController::gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) {
  auto nav = navigationController();
  return !(nav && nav->interactivePopGestureRecognizer().get() == &gesture);
}

// ---- The form and the red packet ----

void VZOrderConfirmController::buildRedRow(double width) {
  redRow_ = vzview::panel({0, 0, width, kRedRowHeight});
  auto caption = vzlabel::make({15, 0, 40, kRedRowHeight}, 15, 0x999999);
  caption->setText("红包");
  redRow_->addSubview(caption);
  redRowValue_ = vzlabel::make({60, 0, width - 90, kRedRowHeight}, 15, 0x999999);
  redRowValue_->setTextAlignment(kit::TextAlignment::Right);
  redRowValue_->setText(kNoRedPacket);
  redRow_->addSubview(redRowValue_);
  auto arrow = vzview::picture({width - 25, (kRedRowHeight - 13) / 2, 7, 13}, resourceImage("3tag_into@2x", "png"));
  redRow_->addSubview(arrow);
  // A clear button over the full row, added last so that it lies above the labels and the arrow
  // and takes a tap anywhere on the row.
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->initWithFrame({0, 0, width, kRedRowHeight});
  button->setBackgroundColor(kit::Color::clearColor());
  button->addTarget(
      this,
      [weak = weakSelf<VZOrderConfirmController>()] {
        if (auto page = weak.lock()) page->choseRedPacket();
      },
      kit::ControlEventTouchUpInside);
  redRow_->addSubview(button);
  contentScroll_->addSubview(redRow_);
}

// Stacks the form from the header's current frame, so it must run again whenever that height
// changes. With a header at 15 that is 91 high, its bottom is 106, the table runs from 138 to 398
// (four rows of 65), the red row from 408 to 452, and the content height is 457.
void VZOrderConfirmController::layoutForm() {
  const double width = view()->bounds().size.width;
  const kit::Rect header = confirmTopView_->frame();
  const double headerBottom = header.origin.y + header.size.height;
  pay_type_->setFrame({15, headerBottom + 9, 200, 15});
  payTypeTableView_->setFrame({0, headerBottom + 32, width, 260});
  double bottom = headerBottom + 32 + 260;
  if (redRow_) {
    redRow_->setFrame({0, bottom + 10, width, kRedRowHeight});
    bottom += 10 + kRedRowHeight;
  }
  contentScroll_->setContentSize({width, bottom + 5});
}

// The chooser is made once and kept, since get() recognises it by its address. It receives this
// page weakly, because the page owns it. Ids missing from the order record are passed as empty
// strings.
const std::shared_ptr<kit::ViewController>& VZOrderConfirmController::redVC() {
  if (!redVC_) {
    std::string id, store;
    if (orderInfo_ && orderInfo_->coupons_id) id = std::to_string(*orderInfo_->coupons_id);
    if (orderInfo_ && orderInfo_->store_id) store = std::to_string(*orderInfo_->store_id);
    redVC_ = VZRoutes::dealRedEnvelopes(id, store, orderInfo_, myItem_, true, weakSelf<VZOrderConfirmController>());
  }
  // Set on each call, not only at creation, so that the chooser opens with the packet now in
  // force.
  VZRoutes::setRedEnvelopesSelectItem(*redVC_, rItem_);
  return redVC_;
}

void VZOrderConfirmController::choseRedPacket() {
  // Three cases: 0 refuses, another value allows, and an absent value means unknown and still
  // opens the chooser.
  const auto support = orderInfo_ ? orderInfo_->support_red_packet : std::nullopt;
  // A deal that takes no shop red packets offers none to choose.
  if (support && *support == 0) {
    showErrorTip(*this, "该团购不支持店铺红包");
    return;
  }
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    showErrorTip(*this, "您还未登录,请您登录");
    showLoginVC(false);
    return;
  }
  const auto& chooser = redVC();
  // Since 0 has returned above, true here means the record is known to allow packets, and false
  // that it says nothing.
  VZRoutes::setRedEnvelopesSupport(*chooser, support.has_value());
  pushVC(chooser);
  view()->endEditing(true);
}

// Takes the chooser's result; a null packet means none is used and restores the original amount. A
// call from any chooser but the page's own is ignored, which includes every call made before
// redVC() has built one.
void VZOrderConfirmController::get(kit::ViewController& chooser, const std::shared_ptr<VZRedPacketItem>& red) {
  if (&chooser != redVC_.get()) return;
  rItem_ = red;
  userRed_ = red;
  // The packet's value in fen, 0 where unreadable.
  const int64_t value = red && red->red_value ? vzmoney::fenFromText(*red->red_value).value_or(0) : 0;
  auto frame = confirmTopView_->frame();
  if (red) {
    // In fen: an amount of 5000 with a packet of 800 leaves 4200. A packet of 6000 gives -1000, so
    // the price is held at 0 and the order becomes free.
    const int64_t due = orderPaying_.value_or(0) - value;
    paying_price_ = std::max<int64_t>(due, 0);
    // Free only when the amount is known: a packet never turns an unknown amount into nothing.
    isFreePay_ = orderPaying_.has_value() && due <= 0;
    const std::string deduction = "-￥" + vzmoney::yuanText(value);
    confirmTopView_->redValueLabel()->setText(deduction);
    frame.size.height = confirmTop::kHeight;
    if (redRowValue_) {
      redRowValue_->setText(deduction);
      redRowValue_->setTextColor(colorWithHex(0xFF4770));
    }
  } else {
    // Both values are derived afresh from orderPaying_, because an earlier packet may have lowered
    // the price and set the free flag.
    paying_price_ = orderPaying_;
    isFreePay_ = orderPaying_ && *orderPaying_ == 0;
    frame.size.height = kPlainHeaderHeight;
    if (redRowValue_) {
      redRowValue_->setText(kNoRedPacket);
      redRowValue_->setTextColor(colorWithHex(0x999999));
    }
  }
  // The frame is set before the layout runs, because layoutForm reads the header's height from it
  // to move everything below.
  confirmTopView_->setFrame(frame);
  layoutForm();
  payView_->totalLabel()->setText(vzmoney::yuanText(paying_price_.value_or(0)));
}

// Works on its own copy of the parameters and adds the packet as code, underscore, id: code "A1"
// with id "77" gives "A1_77", and a missing code gives "_77". It reads rItem_, the choice made
// here, not userRed_. Without a packet or an id the field is left out.
json VZOrderConfirmController::withRedPacket(json parameters) const {
  if (rItem_ && rItem_->red_id) parameters["red_list"] = rItem_->red_code.value_or("") + "_" + *rItem_->red_id;
  return parameters;
}

// ---- The pay-type table ----

int64_t VZOrderConfirmController::numberOfRowsInSection(kit::TableView&, int64_t) {
  // The same 4 bounds the row checks below before kRowPayTypes is indexed, so the number, the
  // checks and the array have to change together.
  return 4;
}

std::shared_ptr<kit::TableViewCell> VZOrderConfirmController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                    const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZPayTypeCell>(table, "cell");
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  const int64_t row = ip.row;
  if (row < 0 || row >= 4) return cell;
  // The balance is empty until the service has answered; getUserBalance reloads this row
  // afterwards.
  if (row == kBalanceRow) cell->setBalance(myBalance_);
  cell->loadObjct(vzpaychannel::rowIndex(kRowPayTypes[row]));
  return cell;
}

std::optional<kit::IndexPath> VZOrderConfirmController::willSelectRowAtIndexPath(kit::TableView& table,
                                                                                 const kit::IndexPath& ip) {
  if (ip.row < 0 || ip.row >= 4) return ip;
  // The tap takes effect here: pay() reads payMent_, not the table's selection. Returning the same
  // path lets the selection go ahead.
  payMent_ = kRowPayTypes[ip.row];
  if (auto cell = std::dynamic_pointer_cast<VZPayTypeCell>(table.cellForRowAtIndexPath(ip))) {
    cell->setSelected(true);
    cell->transformed(true);
  }
  return ip;
}

std::optional<kit::IndexPath> VZOrderConfirmController::willDeselectRowAtIndexPath(kit::TableView& table,
                                                                                   const kit::IndexPath& ip) {
  // Clears the cell's own selected look, which was set by hand when the row was chosen. payMent_
  // is left alone, as the newly selected row sets it.
  if (auto cell = table.cellForRowAtIndexPath(ip); cell && cell->isSelected()) cell->setSelected(false);
  return ip;
}

// ---- The balance ----

void VZOrderConfirmController::getUserBalance() {
  userService()->getUserBalanceSuccess(
      kit::guard(weakSelf<VZOrderConfirmController>(),
                 [this](const std::string&, const json& response) {
                   myBalance_ = lq::convert::integerOf(member(member(response, "content"), "balance"));
                   const kit::IndexPath balanceRow{0, kBalanceRow};
                   payTypeTableView_->reloadRowsAtIndexPaths({balanceRow}, kit::TableViewRowAnimation::None);
                   // The reloaded row needs its selection back if the balance is the chosen
                   // channel, or no row would look chosen while payMent_ still names the balance.
                   if (payMent_ == kRowPayTypes[kBalanceRow]) {
                     payTypeTableView_->selectRowAtIndexPath(balanceRow, false, kit::TableViewScrollPosition::None);
                     if (auto cell = payTypeTableView_->cellForRowAtIndexPath(balanceRow)) cell->setSelected(true);
                   }
                 }),
      kit::guard(weakSelf<VZOrderConfirmController>(), [this](const std::optional<kit::Error>& error,
                                                              const json& response) { showFailure(error, response); }));
}

// ---- Paying ----

void VZOrderConfirmController::pay() {
  if (paying_) return;  // a payment is under way: a second tap sends nothing
  // A payment the service has not confirmed is asked about again, never paid a second time.
  if (paymentCheck()->isPaid()) return;
  if (paymentCheck()->isUnconfirmed()) {
    paymentCheck()->askAgain();
    return;
  }
  // The order id's presence, the free flag and the chosen channel are handed over together, and
  // the way to pay comes back through one of the callbacks: payToService with a channel, or
  // payByBalance for the password board.
  vzpaybutton::pay(*this, !orderID_.empty(), isFreePay_, payMent_,
                   {[this](VZPayChannel channel) { payToService(channel); }, [this] { payByBalance(); }});
}

void VZOrderConfirmController::payToService(VZPayChannel channel) {
  // Written on every attempt, so switching from the web cashier to another channel also drops the
  // old mark.
  atWebCashier_ = channel == VZPayChannel::BaiduWeb;
  showLoadingView(*this, "正在验证订单信息");
  leftPayInterface(channel,
                   withRedPacket({{"third_party", vzpaychannel::party(channel).value_or("")}, {"order_id", orderID_}}));
}

void VZOrderConfirmController::leftPayInterface(VZPayChannel channel, const json& parameters) {
  // Set before the request goes out and cleared in both answers; pay() and the password board
  // refuse to send while it is true.
  paying_ = true;
  payService_->payByWXparames(
      parameters,
      // The answer goes to the pay model even when the page was left meanwhile: the model keeps
      // its delegate weakly.
      [self = self<VZOrderConfirmController>()](const std::string&, const json& response) {
        hidLoadingView(*self);
        self->paying_ = false;
        // Told before the pay model takes over, so the check already knows the order when a
        // channel reports back or the page reappears.
        self->paymentCheck()->handedOff(self->orderID_);
        VZPayModel::shareInstance()->payOrderWithInfo(response, self);
      },
      kit::guard(
          weakSelf<VZOrderConfirmController>(),
          [this, free = channel == VZPayChannel::Free](const std::optional<kit::Error>& error, const json& response) {
            hidLoadingView(*this);
            paying_ = false;
            // The service pays a free order as it answers: without its answer, it may have.
            if (free && VZBaseNetService::answerLost(error, response)) {
              payResultUnknown(VZPayChannel::Free);
              return;
            }
            // On the other channels the money moves only after the pay model has been given the
            // answer, which has not happened here. The error is shown and the user may try again.
            showFailure(error, response);
          }));
}

// A reported success is not taken as proof whatever the channel: the check asks first, and the
// success screen follows from its callback.
bool VZOrderConfirmController::paySucceed(VZPayChannel) {
  checkOrderStatus();
  return true;
}

// Ends the check before anything is shown, so that it does not go on asking about a payment
// reported as failed. Without a message the page stays silent.
bool VZOrderConfirmController::payFailed(const std::optional<std::string>& message) {
  paymentCheck()->stop();
  if (message) showErrorTip(*this, *message);
  return true;
}

bool VZOrderConfirmController::payResultUnknown(VZPayChannel) {
  // With the mark gone, a late web success notification does not start another check beside the
  // one begun on the next line.
  atWebCashier_ = false;
  paymentCheck()->resultUnknown(orderID_);
  return true;
}

// ---- The payment check ----

void VZOrderConfirmController::checkOrderStatus() {
  paymentCheck()->paymentReported(orderID_);
}

void VZOrderConfirmController::toSuccessView() {
  toResultView(0, "");
}

void VZOrderConfirmController::toResultView(int64_t result, const std::string& errCode) {
  VZRoutes::DealPayResult r;
  r.result = result;
  r.errcode = errCode;
  r.order_id = orderID_;
  r.orderName = orderInfo_ ? orderInfo_->coupons_name.value_or("") : "";
  r.rePay = rePay_;
  r.orderNumber = orderID_;
  r.myItem = myItem_;
  r.orderInfo = orderInfo_;
  auto nav = navigationController();
  if (!nav) return;
  // The web cashier that was paid on is left behind the result.
  if (nav->topViewController().get() != this) nav->popToViewController(self<kit::ViewController>(), false);
  nav->pushViewController(VZRoutes::dealPayResult(r), false);
}

// Returns to the first screen in the stack that is a group-purchase page, a coupons list or a
// store, skipping the order pages in between. If there is none, the base class's way back applies.
void VZOrderConfirmController::goBack() {
  auto nav = navigationController();
  if (nav) {
    for (const auto& screen : nav->viewControllers()) {
      if (VZRoutes::isGroupons(*screen) || dynamic_cast<VZMyCouponsListVC*>(screen.get()) ||
          VZRoutes::isStore(*screen)) {
        nav->popToViewController(screen, true);
        // Leaves the loop at once, because the pop changes the stack being walked.
        return;
      }
    }
  }
  VZBaseVC::goBack();
}

bool VZOrderConfirmController::clickClose() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
  return true;
}

// ---- Paying with the balance ----

void VZOrderConfirmController::payByBalance() {
  // An unknown balance judges nothing: it is asked for again, and the user pays once the row
  // shows it.
  if (!myBalance_) {
    getUserBalance();
    return;
  }
  const int64_t due = paying_price_.value_or(0);
  // An exact match is enough: a balance of 3000 fen pays an amount of 3000, while 2999 leads to
  // the recharge alert.
  if (*myBalance_ >= due) {
    if (gdm() && gdm()->user_finance_password_status()) {
      // The board is kept in a member because the pay request's answer has to close it or empty
      // its input later. The request itself is sent from verificationBalancePayPasswordWith.
      psdBoard_ = kit::make<VZBalancePayPasswordView>();
      psdBoard_->initWithFrame(kit::Screen::main().bounds(), *myBalance_, vzmoney::yuanText(due));
      psdBoard_->setDelelgate(std::dynamic_pointer_cast<VZBalancePayPasswordViewDelegate>(self<kit::ViewController>()));
      psdBoard_->showBalancePayPasswordView();
    } else {
      // Nothing is paid on this path. After setting a password the user has to tap pay again.
      showErrorTip(*this, "请先设置支付密码");
      auto setPassword =
          VZRoutes::setPayPassword(std::dynamic_pointer_cast<VZSetPayPasswordVCDelegate>(self<kit::ViewController>()));
      presentViewController(VZRoutes::navigationController(setPassword), true);
    }
    return;
  }
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("啊哦，余额不足啦！", "我的余额：￥" + vzmoney::yuanText(*myBalance_), {}, std::nullopt, {});
  // Has no action: the alert closes and the user picks another row in the table.
  alert->addButtonWithTitle("其他支付", kit::AlertActionStyle::Cancel);
  alert->addButtonWithTitle(
      "我要充值", kit::AlertActionStyle::Default,
      kit::guard(weakSelf<VZOrderConfirmController>(), [this] { pushVC(VZRoutes::rechargeableCards(1)); }));
  alert->show();
}

// Receives the password typed on the board. A second call while a request is open sends nothing,
// so one entry cannot charge the balance twice.
bool VZOrderConfirmController::verificationBalancePayPasswordWith(const std::string& password) {
  if (paying_) return true;
  paying_ = true;
  // The digits travel in this one request only; the page keeps no copy of them.
  payService_->payByWXparames(withRedPacket({{"third_party", vzpaychannel::party(VZPayChannel::Balance).value_or("")},
                                             {"order_id", orderID_},
                                             {"user_pwd", password}}),
                              kit::guard(weakSelf<VZOrderConfirmController>(),
                                         [this](const std::string&, const json&) {
                                           hidLoadingView(*this);
                                           paying_ = false;
                                           // The board is closed and released before the check
                                           // starts, so it does not cover the success screen.
                                           if (psdBoard_) psdBoard_->hidenBalancePayPasswordView();
                                           psdBoard_ = nullptr;
                                           paySucceed(VZPayChannel::Balance);
                                         }),
                              kit::guard(weakSelf<VZOrderConfirmController>(),
                                         [this](const std::optional<kit::Error>& error, const json& response) {
                                           hidLoadingView(*this);
                                           paying_ = false;
                                           // The service takes the balance as it answers: without its answer, it may
                                           // have.
                                           if (VZBaseNetService::answerLost(error, response)) {
                                             if (psdBoard_) psdBoard_->hidenBalancePayPasswordView();
                                             psdBoard_ = nullptr;
                                             payResultUnknown(VZPayChannel::Balance);
                                             return;
                                           }
                                           // For this code the input is emptied and the board
                                           // stays open for another try. With other errors the
                                           // board also stays, its input untouched. The error is
                                           // shown in both cases.
                                           if (error && std::to_string(error->code) == "91000" && psdBoard_)
                                             psdBoard_->clearInputPassWord();
                                           showFailure(error, response);
                                         }));
  return true;
}

bool VZOrderConfirmController::clickGotoSetSecurityVC() {
  // The question screen is presented from the completion, since this page cannot present it while
  // the password screen it presented before is still up.
  dismissViewControllerAnimated(false, kit::guard(weakSelf<VZOrderConfirmController>(), [this] {
                                  presentViewController(VZRoutes::navigationController(VZRoutes::setSecurityQuestion()),
                                                        true);
                                }));
  return true;
}

// ---- Cancelling the order ----

void VZOrderConfirmController::cancelOrderAction() {
  // Only asks; the request goes out from the confirming button, and the other one closes the alert
  // with the order unchanged.
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("", "一旦取消订单，将不能恢复", {}, std::nullopt, {});
  alert->setTransitionStyle(kit::Alert::kTransitionBounce);
  alert->addButtonWithTitle("继续支付", kit::AlertActionStyle::Cancel);
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default,
                            kit::guard(weakSelf<VZOrderConfirmController>(), [this] { cancelOrder(); }));
  alert->show();
}

void VZOrderConfirmController::cancelOrder() {
  // No request is sent without a usable order id.
  if (!VZStringUtil::shareInstance()->isNONil(orderID_)) {
    showErrorTip(*this, "未获取订单信息");
    return;
  }
  showLoadingView(*this, "取消订单。。。");
  payService_->cancelOrder({{"order_id", orderID_}},
                           kit::guard(weakSelf<VZOrderConfirmController>(),
                                      [this](const std::string&, const json& content) {
                                        hidLoadingView(*this);
                                        // The type is tested first because reading a string out of
                                        // another JSON type throws. Any answer but exactly "done"
                                        // counts as not cancelled, and the page stays open.
                                        if (content.is_string() && content.get<std::string>() == "done") {
                                          showErrorTip(*this, "订单已经取消");
                                          goBack();
                                        } else {
                                          showErrorTip(*this, "取消订单失败");
                                        }
                                      }),
                           kit::guard(weakSelf<VZOrderConfirmController>(),
                                      [this](const std::optional<kit::Error>& error, const json& response) {
                                        hidLoadingView(*this);
                                        showFailure(error, response);
                                      }));
}
