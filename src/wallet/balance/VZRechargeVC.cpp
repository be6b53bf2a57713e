/*
 * Takes the user from a card to a confirmed payment. pay() has payService_ create an order,
 * payOrder() fetches the payment data and hands them to the channel, and the channel's word comes
 * back through paySucceed(), payFailed(), payResultUnknown() or, from the web cashier, a
 * notification. A reported success is not yet the end: paymentCheck_ is asked, and its first
 * callback opens the success page. paying_ blocks a second order while one is under way, and
 * waitingForChannel_ lets a reported success through once. item_ must be set before the view
 * loads.
 */
#include "wallet/balance/VZRechargeVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZCells.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "pay/VZPayModel.h"
#include "pay/VZPayService.h"
#include "pay/VZPaymentCheck.h"
#include "service/VZAnswer.h"
#include "service/VZServices.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/pay/VZPayTypeCell.h"
#include "ui/pay/payView.h"
#include "umeng/MobClick.h"
#include "wallet/balance/VZRechargeHeader.h"
#include "wallet/balance/VZRechargeSucVC.h"

using json = nlohmann::json;
using vzanswer::member;

namespace {

constexpr double kTop = 64, kRowHeight = 65, kHeaderHeight = 200;
// The channel of each row.
constexpr VZPayChannel kRowPayTypes[] = {VZPayChannel::Alipay, VZPayChannel::WeChatPay, VZPayChannel::BaiduWeb};

}  // namespace

std::string VZRechargeVC::third_party() const {
  // value_or() has its argument evaluated every time, so Alipay needs a party name even when
  // another channel is chosen.
  return VZPayModel::payPartyOfPayType(payMent_).value_or(*vzpaychannel::party(VZPayChannel::Alipay));
}

VZRechargeVC::~VZRechargeVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZRechargeVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("充值");
  createModel();
  auto& center = kit::NotificationCenter::defaultCenter();
  center.removeObserver(this);
  center.addObserver(this, kPaySuccessNotification,
                     kit::guard(weakSelf<VZRechargeVC>(), [this](const kit::Notification&) {
                       // Both flags are needed: the other channels report through paySucceed(),
                       // and paymentReported() clears the two, so a repeated notification is
                       // ignored.
                       if (waitingForChannel_ && atWebCashier_) paymentReported();
                     }));
  const auto size = view()->bounds().size;
  const auto& table = tableView();
  table->setFrame({0, kTop, size.width, size.height - kTop});
  table->setRowHeight(kRowHeight);
  table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
  table->setSeparatorColor(colorWithHex(0xDFDFDF));
  table->setSeparatorInset({0, 15, 0, 0});
  table->setTableHeaderView(rechargeHeader());
  auto footer = kit::make<kit::View>();
  footer->initWithFrame({});
  table->setTableFooterView(footer);
  table->reloadData();
  // Three things have to agree from the start: the selected row, the mark on its cell, and
  // payMent_, set to Alipay below because that is row 0 of kRowPayTypes.
  table->selectRowAtIndexPath(kit::IndexPath{0, 0}, false, kit::TableViewScrollPosition::None);
  if (auto cell = std::dynamic_pointer_cast<VZPayTypeCell>(table->cellForRowAtIndexPath({0, 0})))
    cell->setSelected(true, false);
  view()->addSubview(payFooter());
  table->setFrame({0, kTop, size.width, size.height - payView::kHeight - kTop});
  setPayMent(VZPayChannel::Alipay);
  setShowTopBtn(false);
}

const std::shared_ptr<VZPaymentCheck>& VZRechargeVC::paymentCheck() {
  if (!paymentCheck_) {
    paymentCheck_ = kit::make<VZPaymentCheck>();
    auto weak = weakSelf<VZRechargeVC>();
    // All three callbacks clear paying_. The first goes on to the success page; the other two have
    // the check show itself on the pay bar. The second leaves waitingForChannel_ standing, so a
    // later answer from the channel is still accepted, while the third drops it.
    paymentCheck_->initWithPage(self<VZRechargeVC>(), {kit::guard(weak,
                                                                  [this] {
                                                                    waitingForChannel_ = false;
                                                                    endPayment();
                                                                    toSucceedVC();
                                                                  }),
                                                       kit::guard(weak,
                                                                  [this] {
                                                                    endPayment();
                                                                    paymentCheck()->showOn(*payFooter(), "付款");
                                                                  }),
                                                       kit::guard(weak, [this] {
                                                         waitingForChannel_ = false;
                                                         endPayment();
                                                         paymentCheck()->showOn(*payFooter(), "付款");
                                                       })});
  }
  return paymentCheck_;
}

void VZRechargeVC::createModel() {
  vzservices::madeOnce(payService_);
  paymentCheck();
}

void VZRechargeVC::viewDidAppear(bool animated) {
  VZTableBaseVC::viewDidAppear(animated);
  MobClick::beginLogPageView("进入充值页面");
  // Back from the web cashier: the order handed to it may have been paid there.
  paymentCheck()->returned();
}

void VZRechargeVC::viewDidDisappear(bool animated) {
  VZTableBaseVC::viewDidDisappear(animated);
  MobClick::endLogPageView("离开充值页面");
  // Gone from the screen (the web cashier over it, or left): the payment is no longer this
  // page's to guard.
  endPayment();
}

const std::shared_ptr<VZRechargeHeader>& VZRechargeVC::rechargeHeader() {
  if (!rechargeHeader_) {
    rechargeHeader_ = kit::make<VZRechargeHeader>();
    // The 200 pt are provisional: rechargeWithData() gives the header its real height, and does so
    // before viewDidLoad() hands the header to the table.
    rechargeHeader_->initWithFrame({0, 0, kit::Screen::main().bounds().width(), kHeaderHeight});
    rechargeHeader_->rechargeWithData(item_);
  }
  return rechargeHeader_;
}

const std::shared_ptr<payView>& VZRechargeVC::payFooter() {
  if (!payFooter_) {
    const auto size = view()->bounds().size;
    payFooter_ = kit::make<payView>();
    payFooter_->initWithFrame({0, size.height - payView::kHeight, size.width, payView::kHeight}, "付款",
                              kit::guard(weakSelf<VZRechargeVC>(), [this] { pay(); }));
    // Shows gcard_deno, the same price that getParams() sends with the order; the header above
    // shows gcard_value instead.
    payFooter_->totalLabel()->setText("￥" + vzmoney::yuanText(item_ ? item_->gcard_deno.value_or(0) : 0));
  }
  return payFooter_;
}

std::shared_ptr<kit::TableViewCell> VZRechargeVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                        const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZPayTypeCell>(table, kCellIdentifier, kit::TableViewCellStyle::Default,
                                               [&](VZPayTypeCell& made) {
                                                 made.setSelectionStyle(kit::TableViewCellSelectionStyle::None);
                                                 made.setSeparatorInset({0, 15, 0, 0});
                                               });
  if (ip.row >= 0 && ip.row < 3) cell->loadObjct(vzpaychannel::rowIndex(kRowPayTypes[ip.row]));
  return cell;
}

std::optional<kit::IndexPath> VZRechargeVC::willSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  if (ip.row < 0 || ip.row >= 3) return std::nullopt;
  // The marks are kept by hand, including the one viewDidLoad() puts on row 0, so the other rows
  // are cleared here: choosing row 1 clears 0 and 2 and sets WeChatPay. A row that has no cell at
  // the moment gives null and is skipped.
  for (int64_t row = 0; row < 3; ++row) {
    if (row == ip.row) continue;
    if (auto other = std::dynamic_pointer_cast<VZPayTypeCell>(table.cellForRowAtIndexPath({0, row})))
      other->setSelected(false, false);
  }
  setPayMent(kRowPayTypes[ip.row]);
  if (auto cell = std::dynamic_pointer_cast<VZPayTypeCell>(table.cellForRowAtIndexPath(ip))) {
    cell->setSelected(true, false);
    cell->transformed(true);
  }
  return ip;
}

std::optional<kit::IndexPath> VZRechargeVC::willDeselectRowAtIndexPath(kit::TableView& table,
                                                                       const kit::IndexPath& ip) {
  if (auto cell = std::dynamic_pointer_cast<VZPayTypeCell>(table.cellForRowAtIndexPath(ip)))
    cell->setSelected(false, false);
  return ip;
}

// ---- Paying ----

void VZRechargeVC::pay() {
  // The order of these tests matters: a paid order gets no further payment, and one whose result
  // is still open is asked about again instead of being followed by a second order, which could
  // charge the user twice. Only after both may a new order start.
  if (paymentCheck()->isPaid()) return;
  if (paymentCheck()->isUnconfirmed()) {
    paymentCheck()->askAgain();
    return;
  }
  if (!paying_) getOrderInfo();
}

json VZRechargeVC::getParams() const {
  json parameters = {{"goods_list", "giftcard_" + lq::convert::describe(item_ ? item_->gcard_id : std::nullopt) + "_1"},
                     // Six decimals, as the service reads the price: 30.00 is sent as "30.000000".
                     {"order_price", vzmoney::yuanText(item_ ? item_->gcard_deno.value_or(0) : 0) + "0000"}};
  const auto phone = GlobalDataModel::sharedInstance()->user_moible_phone();
  // isNONil() has to pass before the optional is dereferenced; without a number the key is left
  // out rather than sent empty.
  if (VZStringUtil::shareInstance()->isNONil(phone)) parameters["mobilephone"] = *phone;
  return parameters;
}

void VZRechargeVC::getOrderInfo() {
  if (paying_) return;
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  // From here on a failure must both call endPayment() and remove the loading view, or pay() goes
  // on refusing under a page that looks busy. keep is a strong reference that holds the page until
  // the service has answered.
  paying_ = true;
  showLoadingView(*this, "正在支付...");
  auto keep = self<VZRechargeVC>();
  payService_->payRecharge(
      getParams(),
      [keep](const std::string&, const json& response) {
        const auto orderId = lq::convert::textOf(member(member(response, "content"), "order_id"));
        if (!orderId || !VZStringUtil::shareInstance()->isNONil(*orderId)) {
          // An order the service did not name cannot be paid: a failure, nothing more sent.
          keep->endPayment();
          hidLoadingView(*keep);
          keep->didNetworkError(std::nullopt);
          return;
        }
        keep->order_id_ = orderId;
        keep->payOrder();
      },
      [keep](const std::optional<kit::Error>& error, const json& response) {
        keep->endPayment();
        hidLoadingView(*keep);
        keep->showNetWrokError(error, response);
      });
}

void VZRechargeVC::payOrder() {
  if (!order_id_) return;
  // The order exists by now, and the channel is the one chosen at this moment, not at the tap on
  // the pay bar. A choice that comes with a tip stops the payment before the service is asked for
  // payment data.
  const auto choice = VZPayModel::channelOfPayType(payMent_);
  if (choice.tip) {
    endPayment();
    hidLoadingView(*this);
    showErrorTip(*this, *choice.tip);
    return;
  }
  auto keep = self<VZRechargeVC>();
  payService_->payByWXparames(
      json{{"third_party", third_party()}, {"order_id", *order_id_}},
      [keep](const std::string&, const json& response) {
        const json& party = member(member(response, "content"), "pay_party");
        // The answer decides who takes the payment, not payMent_; the web cashier is recognised by
        // the name of its party.
        const bool atCashier = lq::convert::textOf(party) == vzpaychannel::party(VZPayChannel::BaiduWeb);
        const bool knownChannel = VZPayModel::reportedChannel(party).has_value() || atCashier;
        if (!knownChannel) {
          // No channel takes the order: nothing would ever end this payment.
          keep->endPayment();
          hidLoadingView(*keep);
          keep->didNetworkError(std::nullopt);
          return;
        }
        // The state is set before the handover: paySucceed() and payResultUnknown() ignore an
        // answer unless waitingForChannel_ is up, so one arriving during payOrderWithInfo() would
        // otherwise be lost. paying_ and the loading view are left up for the channel's answer to
        // settle.
        keep->waitingForChannel_ = true;
        keep->atWebCashier_ = atCashier;
        keep->paymentCheck()->handedOff(*keep->order_id_);
        VZPayModel::shareInstance()->payOrderWithInfo(response, keep->weakSelf<VZRechargeVC>());
      },
      [keep](const std::optional<kit::Error>& error, const json& response) {
        keep->endPayment();
        hidLoadingView(*keep);
        keep->showNetWrokError(error, response);
      });
}

bool VZRechargeVC::paySucceed(VZPayChannel) {
  // A success that is not waited for, such as a second report of the same payment, is dropped but
  // still answered with true.
  if (waitingForChannel_) paymentReported();
  return true;
}

void VZRechargeVC::paymentReported() {
  // Cleared before the check is asked, so one payment is not reported to it twice. paying_ stays
  // up, which keeps pay() from starting another order meanwhile.
  waitingForChannel_ = false;
  atWebCashier_ = false;
  // The loading view of the payment ("正在支付...") stays up until the check has its answer.
  paymentCheck()->paymentReported(order_id_.value_or(""));
}

bool VZRechargeVC::payFailed(const std::optional<std::string>& message) {
  // atWebCashier_ may stay as it is: the observer needs both flags, and payOrder() sets it anew.
  // With paying_ cleared below, pay() can start over, unless the check holds the order as paid or
  // unconfirmed.
  waitingForChannel_ = false;
  paymentCheck()->stop();
  endPayment();
  hidLoadingView(*this);
  if (message) showErrorTip(*this, *message);
  return true;
}

bool VZRechargeVC::payResultUnknown(VZPayChannel) {
  if (!waitingForChannel_) return true;
  waitingForChannel_ = false;
  atWebCashier_ = false;
  // Neither success nor failure, so the loading view goes but paying_ is not cleared here; that is
  // left to the callbacks given to paymentCheck_. Until then a tap on the pay bar can at most ask
  // again, not open a new order.
  hidLoadingView(*this);
  paymentCheck()->resultUnknown(order_id_.value_or(""));
  return true;
}

void VZRechargeVC::toSucceedVC() {
  // The web cashier that was paid on is left behind the success page.
  auto nav = navigationController();
  if (nav && nav->topViewController().get() != this) nav->popToViewController(self<kit::ViewController>(), false);
  auto success = kit::make<VZRechargeSucVC>();
  success->initWithShowBackButton(true);
  // Set before pushVC(), since the success page reads the card while it loads; the type tells its
  // goBack() which page to look for.
  success->setItem(item_);
  success->setRechargeSuccFromType(rechargeCardsFromType_);
  pushVC(success);
}

bool VZRechargeVC::clickClose() {
  // Popping to the root can release the reference the navigation stack held, perhaps the last one;
  // keep holds the page until this function returns.
  auto keep = self<VZRechargeVC>();
  endPayment();
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
  return true;
}

void VZRechargeVC::endPayment() {
  // Lets pay() work again and nothing more. order_id_ and the two channel flags survive, so a
  // payment made at the web cashier can still be reported after viewDidDisappear() has come
  // through here.
  paying_ = false;
}
