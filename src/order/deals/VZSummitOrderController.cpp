/*
 * Runs the deal order's submission page: it takes a quantity and a phone number, ties the number
 * to an account, has the service create the order and pushes the confirmation page. A bound number
 * goes straight from summitOrder to getorderInfomation. Otherwise the typed phone and code go
 * through a quick login, a check against the signed-in account or a switch of accounts, and these
 * paths end in getorderInfomation too. The steps are chained through request callbacks and read
 * the fields again as they run. bindNumber_ keeps the full bound number while the field shows it
 * masked, and myItem_ carries the created order to the next page.
 */
#include "order/deals/VZSummitOrderController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "order/deals/loginView.h"
#include "order/deals/orderHeader.h"
#include "order/deals/summitOrderView.h"
#include "order/deals/verifyPhoneNumber.h"
#include "pay/VZPayService.h"
#include "rongcloud/RCIM.h"
#include "service/VZAnswer.h"
#include "service/VZServices.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "service/users/VZUserService.h"
#include "share/VZSnsModel.h"
#include "ui/VZRoutes.h"
#include "ui/controls/countDownButton.h"
#include "ui/lists/VScrollView.h"
#include "ui/pay/payView.h"
#include "ui/routes/VZOrderRoutes.h"
#include "umeng/MobClick.h"

using nlohmann::json;
using vzanswer::member;

namespace {

constexpr const char* kEnterPage = "进入提交订单页面";
constexpr const char* kLeavePage = "离开提交订单页面";
constexpr const char* kWrongPhone = "请填写正确手机号";
constexpr const char* kNoCode = "请填写验证码";
constexpr double kHintWidth = 130, kHintHeight = 16;

bool isPhone(const std::string& text) {
  return VZStringUtil::checkIsPhoneNumber(text);
}

bool hasText(const std::string& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

}  // namespace

// The quantity block and the notification center both know this page by its raw pointer, so both
// registrations end here. topView_ is null if viewDidLoad never ran.
VZSummitOrderController::~VZSummitOrderController() {
  if (topView_) topView_->removeTotalStringObserver(this);
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// The user service and the share model are made only when absent, so calling this again keeps the
// ones already set.
void VZSummitOrderController::createModel() {
  vzservices::madeOnce(sendService_);
  if (!userService()) {
    auto service = kit::make<VZUserService>();
    service->init();
    setUserService(service);
  }
  if (!snsModel_) {
    snsModel_ = kit::make<VZSnsModel>();
    snsModel_->init();
    snsModel_->setDelegate(std::dynamic_pointer_cast<VZResultDelegate>(self<kit::ViewController>()));
  }
}

void VZSummitOrderController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  view()->setBackgroundColor(colorWithHex(0xEBEBEB));
  setTitle("提交订单");
  createModel();
  const kit::Size screen = kit::Screen::main().bounds().size;
  const double width = screen.width;
  const bool seventhOrLater = vzsystem::isSystem7OrLater();
  // Below system 7 the scroll view starts 44 lower and is 44 shorter, so its bottom edge still
  // meets the bottom of the screen.
  const double scrollTop = seventhOrLater ? 0 : 44;

  conScrol_ = VScrollView::content({0, scrollTop, width, screen.height - scrollTop});
  view()->addSubview(conScrol_);

  headerView_ = kit::make<orderHeader>();
  headerView_->initWithFrame({0, 15, width, orderHeader::kHeight}, item_, [](const std::shared_ptr<VZCouponsItem>&) {});
  conScrol_->addSubview(headerView_);

  topView_ = kit::make<summitOrderView>();
  // Starts half a point inside the header, so the two blocks overlap slightly at their shared
  // edge.
  topView_->initWithFrame({0, headerView_->frame().maxY() - 0.5, width, summitOrderView::kHeight});
  conScrol_->addSubview(topView_);

  numberView_ = kit::make<verifyPhoneNumber>();
  numberView_->initWithFrame({0, topView_->frame().maxY() + 15, width, verifyPhoneNumber::kOpenHeight});
  numberView_->setHasBind(false);
  numberView_->setHandle(
      kit::guard(weakSelf<VZSummitOrderController>(), [this](const std::string&) { getVerifyCode(); }));
  conScrol_->addSubview(numberView_);

  // The quantity block: the unit price, the quantity 1, the total followed, the maximum, then the
  // unit price published as the first total.
  const std::string price = vzmoney::yuanText(item_ && item_->real_price ? *item_->real_price : 0);
  topView_->orderCount()->setText("1");
  // Registered under this page's pointer, the same key the destructor removes. It has to be in
  // place before setPer_price below, which publishes the first total.
  topView_->addTotalStringObserver(
      this, kit::guard(weakSelf<VZSummitOrderController>(),
                       [this](const std::optional<std::string>& total, const std::optional<std::string>&) {
                         totalStringChanged(total);
                       }));
  // Read back from the same text the blocks show, so the total in fen starts equal to the price of
  // one piece.
  total_ = vzmoney::fenFromText(price).value_or(0);
  setMaxCount();
  topView_->setPer_price(price);

  payView_ = kit::make<::payView>();
  // The bar is added to the page's view and not to the scroll view, so it stays at the bottom
  // while the content moves. The click is counted after summitOrder returns, so a tap that a check
  // turned down counts as well.
  payView_->initWithFrame({0, screen.height - payView::kHeight, width, payView::kHeight}, "提交订单",
                          kit::guard(weakSelf<VZSummitOrderController>(), [this] {
                            summitOrder();
                            MobClick::event("add_querenzhifu");
                          }));
  // The first total was published before this bar existed, so its label is filled by hand here;
  // later changes arrive through totalStringChanged.
  payView_->totalLabel()->setText("￥" + price);
  view()->addSubview(payView_);
  // Leaves 60 under the phone block until the session answer comes, when showLoginView sets the
  // height again with the login hint counted in.
  conScrol_->setContentSize({width, numberView_->frame().maxY() + 60});

  // Comes after the views are built, because its answer writes to the phone block and the scroll
  // view.
  uploadView();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kLoginSuccess,
      kit::guard(weakSelf<VZSummitOrderController>(), [this](const kit::Notification&) { onLoginSucced(); }));
}

VZBaseVC::PageAppearance VZSummitOrderController::pageAppearance() const {
  return {kEnterPage, kLeavePage, TabBarOnAppear::Hidden};
}

// The maximum is the smaller of stock and per-person limit, or whichever of the two is known; with
// neither, the quantity block keeps its own maximum. Stock 8 and limit 5 give 5. Negative values
// become 0 before the cast, since -1 as uint64_t would be an enormous maximum.
void VZSummitOrderController::setMaxCount() {
  if (!item_) return;
  const auto& stock = item_->coupons_stock;
  const auto& limit = item_->buy_num_limit;
  if (stock && limit) {
    topView_->setMaxCount(static_cast<uint64_t>(std::max<int64_t>(0, std::min(*limit, *stock))));
  } else if (stock) {
    topView_->setMaxCount(static_cast<uint64_t>(std::max<int64_t>(0, *stock)));
  } else if (limit) {
    topView_->setMaxCount(static_cast<uint64_t>(std::max<int64_t>(0, *limit)));
  }
  // Shows the per-person limit itself and not the maximum in force: with stock 3 and limit 5 the
  // text says 5 while the quantity stops at 3.
  if (limit) topView_->inventoryCountLabel()->setText("(每人限购" + std::to_string(*limit) + "份)");
}

// A missing or unreadable total counts as 0. The null test on payView_ is needed because the first
// total arrives while viewDidLoad has not yet made the bar.
void VZSummitOrderController::totalStringChanged(const std::optional<std::string>& total) {
  total_ = total ? vzmoney::fenFromText(*total).value_or(0) : 0;
  if (payView_) payView_->totalLabel()->setText("￥" + vzmoney::yuanText(total_));
}

bool VZSummitOrderController::isOnTop() const {
  auto nav = navigationController();
  if (!nav) return false;
  return dynamic_cast<VZSummitOrderController*>(nav->visibleViewController().get()) != nullptr;
}

// Drops the message when the user has moved on to another page, so a late answer does not show its
// error there.
void VZSummitOrderController::reportWhenOnTop(const std::optional<kit::Error>& error, const json& response) {
  if (isOnTop()) showNetWrokError(error, response);
}

std::string VZSummitOrderController::phoneText() const {
  return numberView_ ? numberView_->phoneField()->text() : std::string();
}

std::string VZSummitOrderController::codeText() const {
  return numberView_ ? numberView_->codeField()->text() : std::string();
}

std::string VZSummitOrderController::maskedNumber(const std::string& number) {
  // A number that passed the phone test is ASCII, so characters are bytes here.
  if (number.size() <= 3) return number;
  // Shorter numbers keep three characters and mask the rest: "12345" gives "123**". This branch
  // also keeps substr(7) below from throwing on text of fewer than 7 characters.
  if (number.size() < 7) return number.substr(0, 3) + std::string(number.size() - 3, '*');
  // Masks the fourth to the seventh character: "13812345678" becomes "138****5678".
  return number.substr(0, 3) + "****" + number.substr(7);
}

// ---- The session ----

void VZSummitOrderController::checkUserMessage(const json& parameters, Block success, FailureBlock failure) {
  auto weak = weakSelf<VZSummitOrderController>();
  // The success block is passed on without a guard, so the caller has to guard its own, as
  // uploadView does. A failure is guarded and reported here before the caller's block runs. Either
  // block may be empty.
  userService()->checkMobileBindStatus(
      parameters,
      [success = std::move(success)](const std::string& path, const json& response) {
        if (success) success(path, response);
      },
      kit::guard(weak,
                 [this, failure = std::move(failure)](const std::optional<kit::Error>& error, const json& response) {
                   reportWhenOnTop(error, response);
                   if (failure) failure(error, response);
                 }));
}

// Asks about the current session, without naming a phone, and sets the phone block and the login
// hint from the answer. It runs at load and again after a login.
void VZSummitOrderController::uploadView() {
  checkUserMessage(json::object(),
                   kit::guard(weakSelf<VZSummitOrderController>(),
                              [this](const std::string&, const json& response) {
                                // Replaced by every answer, so a number from an earlier session
                                // does not outlive the switch to another account.
                                bindNumber_ = lq::convert::textOf(member(response, "mobile_phone"));
                                if (bindNumber_ && isPhone(*bindNumber_)) {
                                  // The field now holds masked text that cannot be sent to the
                                  // service; summitOrder uses bindNumber_ while hasBind is set.
                                  numberView_->phoneField()->setText(maskedNumber(*bindNumber_));
                                  numberView_->setHasBind(true);
                                } else {
                                  // Without a valid bound number the user types one, and the field
                                  // starts with the number of the last submission if there is one.
                                  numberView_->setHasBind(false);
                                  if (const auto& last = gdm()->last_PayNumber())
                                    numberView_->phoneField()->setText(*last);
                                }
                                showLoginView(lq::convert::integerOf(member(response, "is_login")) == 0);
                              }),
                   nullptr);
}

// Also reached by this page's own quick login, which posts kLoginSuccess.
void VZSummitOrderController::onLoginSucced() {
  uploadView();
}

// Made on first use at the right edge, 15 below the phone block, so numberView_ and conScrol_ must
// exist by then.
const std::shared_ptr<loginView>& VZSummitOrderController::lgView() {
  if (!lgView_) {
    const double width = kit::Screen::main().bounds().size.width;
    lgView_ = kit::make<loginView>();
    lgView_->initWithFrame({width - kHintWidth, numberView_->frame().maxY() + 15, kHintWidth, kHintHeight});
    // Hidden until the session query says whether to show it.
    lgView_->setFrame({width - kHintWidth, numberView_->frame().maxY() + 15, kHintWidth, 0});
    lgView_->setHidden(true);
    lgView_->setLblock(kit::guard(weakSelf<VZSummitOrderController>(), [this] { showLoginVC(false); }));
    conScrol_->addSubview(lgView_);
  }
  return lgView_;
}

// Hiding also takes the height to 0, so the scrolled content shrinks with it. With the phone block
// ending at 400, the content is 491 high with the hint (400 + 15 + 16 + 60) and 475 without.
void VZSummitOrderController::showLoginView(bool show) {
  auto hint = lgView();
  const kit::Rect f = hint->frame();
  hint->setFrame({f.origin.x, f.origin.y, f.size.width, show ? kHintHeight : 0});
  hint->setHidden(!show);
  conScrol_->setContentSize({kit::Screen::main().bounds().size.width, hint->frame().maxY() + 60});
}

// ---- Code and submission ----

void VZSummitOrderController::getVerifyCode() {
  const std::string phone = phoneText();
  if (!isPhone(phone)) {
    showErrorTip(*this, kWrongPhone);
    return;
  }
  numberView_->phoneField()->resignFirstResponder();
  // Moves the keyboard to the code field at once, before the service has answered.
  numberView_->codeField()->becomeFirstResponder();
  auto weak = weakSelf<VZSummitOrderController>();
  userService()->sendGateCode({{"mobilephone", phone}},
                              kit::guard(weak,
                                         [this](const std::string&, const json&) {
                                           // The countdown starts when the service has accepted
                                           // the request, so a failed one leaves the button as it
                                           // was.
                                           numberView_->verifyBtn()->setStart(true);
                                           showErrorTip(*this, "动态密码已发送");
                                         }),
                              kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
                                reportWhenOnTop(error, response);
                              }));
}

void VZSummitOrderController::summitOrder() {
  // The quantity is checked first, since it matters on both paths, with a bound number or a typed
  // one.
  if (lq::convert::integerValue(topView_->orderCount()->text()) == 0) {
    showErrorTip(*this, "您还一个没选呢~");
    return;
  }
  // A bound number needs no code. The full number comes from bindNumber_ because the field shows
  // it masked.
  if (numberView_->hasBind() && VZStringUtil::shareInstance()->isNONil(bindNumber_)) {
    getorderInfomation(*bindNumber_);
    return;
  }
  const std::string phone = phoneText();
  if (!isPhone(phone)) {
    showErrorTip(*this, kWrongPhone);
    return;
  }
  if (!hasText(codeText())) {
    showErrorTip(*this, kNoCode);
    return;
  }
  // Remembered before the service answers, so uploadView can offer the number again even if this
  // submission fails.
  gdm()->setLast_PayNumber(phone);
  auto weak = weakSelf<VZSummitOrderController>();
  userService()->checkMobileBindStatus(
      {{"mobilephone", phone}},
      kit::guard(weak,
                 [this](const std::string&, const json& response) {
                   const auto isLogin = lq::convert::integerOf(member(response, "is_login"));
                   // Nobody is signed in, so phone and code serve as a login and the order follows
                   // from its success. With a session, checkUserMobile first finds out how the
                   // number relates to that account.
                   if (isLogin == 0) {
                     quickLoginSuccess(
                         kit::guard(weakSelf<VZSummitOrderController>(),
                                    [this](const std::string&, const json&) { getorderInfomation(phoneText()); }),
                         nullptr);
                   } else if (isLogin == 1) {
                     checkUserMobile();
                   }
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        showNetWrokError(error, response);
      }));
}

void VZSummitOrderController::checkUserMobile() {
  // Shown before the checks, which is why the early return below has to hide it again.
  showLoadingView(*this, std::string("验证中"), false);
  // The fields are read and tested again because the user could edit them while the status request
  // was under way.
  const std::string phone = phoneText(), code = codeText();
  if (!isPhone(phone) || !hasText(code)) {
    hidLoadingView(*this);
    showErrorTip(*this, isPhone(phone) ? kNoCode : kWrongPhone);
    return;
  }
  auto weak = weakSelf<VZSummitOrderController>();
  userService()->checkUserMobile(
      {{"mobilephone", phone}, {"vcode", code}},
      kit::guard(weak,
                 [this](const std::string&, const json& response) {
                   // Status 1 and 2 go on to the order and leave the loading view up, since
                   // getorderInfomation hides it on its own outcomes. Status 3 leads to the
                   // account switch.
                   const auto status = lq::convert::integerOf(member(member(response, "content"), "bind_status"));
                   if (status == 1) {
                     showErrorTip(*this, "当前账号已经成功绑定此手机号");
                     getorderInfomation(phoneText());
                   } else if (status == 2) {
                     getorderInfomation(phoneText());
                   } else if (status == 3) {
                     swithAccount();
                   } else {
                     hidLoadingView(*this);
                   }
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        reportWhenOnTop(error, response);
      }));
}

// Signs in with the phone as user name and the code as password. The phone is captured by value,
// so the number stored afterwards is the one sent, whatever the field holds by then.
void VZSummitOrderController::quickLoginSuccess(Block success, FailureBlock failure) {
  const std::string phone = phoneText(), code = codeText();
  if (!hasText(code) || !isPhone(phone)) return;
  auto weak = weakSelf<VZSummitOrderController>();
  userService()->loginFromGate(
      {{"username", phone}, {"password", code}},
      kit::guard(weak,
                 [this, phone, success](const std::string& path, const json& response) {
                   // Callers such as checkUserMobile's account switch arrive here with the loading
                   // view still showing.
                   hidLoadingView(*this);
                   const json& content = member(response, "content");
                   if (!content.is_object() || content.empty()) {
                     // A code-"1" answer without the user: nothing is stored; the fallback message shows.
                     didNetworkError(std::optional<std::string>());
                     return;
                   }
                   // The user is stored before the notification goes out, because its observers,
                   // this page among them, ask for the new session's state. The caller's block
                   // runs last and can rely on both.
                   vzaccount::storeQuickLogin(*this, content, phone);
                   kit::NotificationCenter::defaultCenter().post(kLoginSuccess);
                   if (success) success(path, response);
                 }),
      kit::guard(weak, [this, failure](const std::optional<kit::Error>& error, const json& response) {
        showNetWrokError(error, response);
        if (failure) failure(error, response);
      }));
}

// ---- Switching the account ----

void VZSummitOrderController::swithAccount() {
  // A login through site "2" or "8" is also ended in the share model, under the same number; other
  // values skip this.
  const std::string site = gdm()->thirdSiteType().value_or("");
  if (site == "2" || site == "8") snsModel_->loginOut(site == "2" ? 2 : 8);
  // The logout request is issued while the local session still stands. The steps after it do not
  // wait for its answer; the new login does, as it starts from that answer.
  loginOut();
  // With false, RongCloud sends no push messages for the old user after the disconnect.
  RCIM::sharedRCIM()->disconnect(false);
  gdm()->loginOut();
  addNotification();
}

void VZSummitOrderController::loginOut() {
  json parameters = json::object();
  if (const auto& token = kit::Application::sharedApplication().deviceToken(); !token.empty())
    parameters["device_token"] = token;
  auto weak = weakSelf<VZSummitOrderController>();
  userService()->getLoginOut(
      parameters,
      kit::guard(weak,
                 [this](const std::string&, const json&) {
                   // With the old session ended on the service, the phone and code on the page log
                   // the new account in, and the alert follows.
                   quickLoginSuccess(kit::guard(weakSelf<VZSummitOrderController>(),
                                                [this](const std::string&, const json&) { showSwitchAccountAlert(); }),
                                     nullptr);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        showNetWrokError(error, response);
      }));
}

// Posts notifications and registers nothing: it tells the rest of the app that the old user is
// gone.
void VZSummitOrderController::addNotification() {
  auto& center = kit::NotificationCenter::defaultCenter();
  center.post(vzsession::kLogOut);
  center.post(vzsession::kUserMessagesRemoved);
  center.post(vzsession::kCleanPost);
}

void VZSummitOrderController::showSwitchAccountAlert() {
  const std::string phone = phoneText();
  // By now the new login is stored. The order waits for the user to tap the alert's button.
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("提示", "\"" + phone + "\"已绑定其他账号，完成验证将切换登录到\"" + phone + "\"上",
                       std::dynamic_pointer_cast<kit::AlertViewDelegate>(self<kit::ViewController>()),
                       std::string("好"), {});
  alert->show();
}

// The alert has a single button, so the index makes no difference and the order goes on.
void VZSummitOrderController::clickedButtonAtIndex(kit::AlertView& alert, long index) {
  (void)alert, (void)index;
  // Taken from the session data and not from the field, which uploadView may have masked after the
  // login.
  getorderInfomation(gdm()->user_moible_phone().value_or(""));
}

// ---- The order ----

void VZSummitOrderController::getorderInfomation(const std::string& mobile) {
  // The loading view may still be up from checkUserMobile, so it is hidden before the network tip
  // shows.
  if (!checkNetWork()) {
    hidLoadingView(*this);
    showNoNetTip();
    return;
  }
  showLoadingView(*this, std::string("正在获取订单信息"));
  const std::string count = topView_->orderCount()->text();
  const int64_t unitFen = item_ && item_->real_price ? *item_->real_price : 0;
  int64_t priceFen = 0;
  // Quantity times unit price in fen: 3 pieces at 1250 make 3750, which is 37.5 yuan. A product
  // too large for 64 bits is capped at the maximum, as the wrapped result could be negative or
  // small.
  if (__builtin_mul_overflow(lq::convert::integerValue(count), unitFen, &priceFen)) priceFen = INT64_MAX;
  const std::string dealId = lq::convert::describe(item_ ? item_->coupons_id : std::nullopt);
  auto weak = weakSelf<VZSummitOrderController>();
  // The goods entry joins type, deal id and quantity: two of deal 812 are sent as "coupons_812_2".
  sendService_->sendOrderInfo({{"mobilephone", mobile},
                               {"goods_list", "coupons_" + dealId + "_" + count},
                               {"order_price", vzmoney::yuanText(priceFen)}},
                              kit::guard(weak,
                                         [this](const std::string&, const std::shared_ptr<myCouponsItem>& order) {
                                           hidLoadingView(*this);
                                           // Set before the push, because toConfirmWithorderID
                                           // hands myItem_ to the confirmation page.
                                           myItem_ = order;
                                           toConfirmWithorderID(order && order->order_id ? *order->order_id : "");
                                         }),
                              kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
                                hidLoadingView(*this);
                                reportWhenOnTop(error, response);
                              }));
}

// Opens the confirmation as a new order to be paid, with no red packet attached, so that page can
// offer its own red-packet row. The type "coupons" is the same word that starts the goods entry of
// the request.
void VZSummitOrderController::toConfirmWithorderID(const std::string& orderId) {
  VZRoutes::DealOrderConfirmation order;
  order.rePay = false;
  order.isFreePay = false;
  order.userRed = nullptr;
  order.orderInfo = item_;
  order.orderCount = topView_->orderCount()->text();
  order.orderType = "coupons";
  order.orderID = orderId;
  order.myItem = myItem_;
  pushVC(VZRoutes::dealOrderConfirm(order));
}
