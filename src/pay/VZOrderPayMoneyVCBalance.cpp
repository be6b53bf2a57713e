// The pay page's payment from the wallet balance under the pay password.
#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "kit/controls/AlertView.h"
#include "kit/core/Guard.h"
#include "pay/VZOrderPayMoneyVC.h"
#include "pay/VZPayService.h"
#include "service/VZBaseNetService.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "ui/routes/VZWalletRoutes.h"

using json = nlohmann::json;

namespace {
constexpr char kWrongPasswordCode[] = "91000";
}  // namespace

// The checks run from the balance to the password, and each failing one ends the attempt. With no
// balance known yet, the call only asks for it with getUserBalance and returns without opening the
// password view.
void VZOrderPayMoneyVC::payWithBalance() {
  const int64_t due = amountDue();
  if (!myBalance_) {
    getUserBalance();
    return;
  }
  // A balance equal to the amount due is enough: 5000 against 5000 goes on, 4999 shows the alert.
  if (*myBalance_ < due) {
    showShortBalanceAlert();
    return;
  }
  if (!gdm() || !gdm()->user_finance_password_status()) {
    showErrorTip(*this, "请先设置支付密码");
    auto nav = VZRoutes::navigationController(VZRoutes::setPayPassword(weakSelf<VZOrderPayMoneyVC>()));
    presentViewController(nav, true);
    return;
  }
  balancePasswordView_ = kit::make<VZBalancePayPasswordView>();
  balancePasswordView_->initWithFrame(view()->bounds(), *myBalance_, vzmoney::yuanText(due));
  // The page owns the password view, so the view gets the page weakly; an owning pointer back
  // would keep both alive.
  balancePasswordView_->setDelelgate(weakSelf<VZOrderPayMoneyVC>());
  balancePasswordView_->showBalancePayPasswordView();
}

void VZOrderPayMoneyVC::showShortBalanceAlert() {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("啊哦，余额不足啦！", "我的余额：￥" + vzmoney::yuanText(myBalance_.value_or(0)), {},
                       std::nullopt, {});
  alert->addButtonWithTitle("其他支付", kit::AlertActionStyle::Cancel);
  alert->addButtonWithTitle(
      "我要充值", kit::AlertActionStyle::Default,
      kit::guard(weakSelf<VZOrderPayMoneyVC>(), [this] { pushVC(VZRoutes::rechargeableCards(1)); }));
  alert->show();
}

bool VZOrderPayMoneyVC::clickGotoSetSecurityVC() {
  presentViewController(VZRoutes::navigationController(VZRoutes::setSecurityQuestion()), true);
  return true;
}

// The result true means the request was started, not that the password was right; the outcome
// arrives in one of the two callbacks. A missing order id is sent as an empty string.
bool VZOrderPayMoneyVC::verificationBalancePayPasswordWith(const std::string& password) {
  // The password travels in this one request only; the page keeps it nowhere.
  json parameters = {{"third_party", vzpaychannel::party(VZPayChannel::Balance).value_or("")},
                     {"order_id", order_id_.value_or("")},
                     {"user_pwd", password},
                     {"finance_type", "user"}};
  showLoadingView(*this, "正在验证订单信息", false);
  payService_->payByWXparames(
      parameters,
      kit::guard(weakSelf<VZOrderPayMoneyVC>(),
                 [this](const std::string&, const json&) {
                   hidLoadingView(*this);
                   startCheck();
                   // The view may already be gone when the answer arrives, hence the test before
                   // it is hidden.
                   if (balancePasswordView_) balancePasswordView_->hidenBalancePayPasswordView();
                   balancePasswordView_.reset();
                 }),
      kit::guard(weakSelf<VZOrderPayMoneyVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        // The service takes the balance as it answers: without its answer, it may have.
        if (VZBaseNetService::answerLost(error, response)) {
          if (balancePasswordView_) balancePasswordView_->hidenBalancePayPasswordView();
          balancePasswordView_.reset();
          // This branch must come before reportFailure: a payment that may have gone through must
          // not be shown as failed, or the user could pay twice.
          startUnknown();
          return;
        }
        // The numeric code is turned into text to be compared with the constant. A wrong password
        // empties the input but leaves the view open for another try.
        if (error && std::to_string(error->code) == kWrongPasswordCode && balancePasswordView_)
          balancePasswordView_->clearInputPassWord();
        reportFailure(error, response, true);
      }));
  return true;
}
