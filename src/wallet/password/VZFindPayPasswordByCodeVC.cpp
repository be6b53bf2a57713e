/*
 * Sets a new pay password from a code alone, without asking for the current one. The form is used
 * as it comes, its third row holding the new password. checkBeforeAsking() tests that the session
 * has a phone number, textFieldEditChanged() keeps the confirm button in step with the entries,
 * and clickOkButton() sends them through userService().
 */
#include "wallet/password/VZFindPayPasswordByCodeVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "umeng/MobClick.h"
#include "wallet/VZWalletForms.h"
#include "wallet/password/VZCustomPayPasswordView.h"
#include "wallet/password/VZFindPayPasswordView.h"
#include "wallet/password/VZThreeTextFieldAndVerButtonView.h"

using json = nlohmann::json;

void VZFindPayPasswordByCodeVC::viewDidLoad() {
  VZPayPasswordCodeVC::viewDidLoad();
  setTitle("找回支付密码");
}

// Left empty on purpose of the form's layout: this page needs no fourth row.
void VZFindPayPasswordByCodeVC::setUpForm(VZFindPayPasswordView&) {}

VZBaseVC::PageAppearance VZFindPayPasswordByCodeVC::pageAppearance() const {
  return {"进入验证码找回支付密码页面", "离开验证码找回支付密码页面"};
}

bool VZFindPayPasswordByCodeVC::checkBeforeAsking() {
  // A missing session model and a missing number both end up as no value, which the check below
  // receives as the text "(null)".
  const std::optional<std::string> phone = gdm() ? gdm()->user_moible_phone() : std::nullopt;
  if (!VZStringUtil::shareInstance()->isNONil(phone.value_or("(null)"))) {
    showErrorTip(*this, "请输入手机号");
    return false;
  }
  return true;
}

void VZFindPayPasswordByCodeVC::textFieldEditChanged() {
  const auto& three = *findPayPasswordView()->threeView();
  const std::string code = three.verCodeView()->contentTextField()->text();
  const std::string password = three.thirdView()->contentTextField()->text();
  // A code "1234" with "123456" enables the button; an empty code or a password of "12345"
  // disables it.
  findPayPasswordView()->setOkButtonAbilityWith(!code.empty() && vzwallet::isPayPassword(password));
}

void VZFindPayPasswordByCodeVC::clickOkButton() {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  const auto& three = *findPayPasswordView()->threeView();
  const std::string password = three.thirdView()->contentTextField()->text();
  // Repeats the password test before sending and stops silently; the code is not tested again.
  if (!vzwallet::isPayPassword(password)) return;
  json parameters = {{"password", password}, {"vcode", three.verCodeView()->contentTextField()->text()}};
  showLoadingView(*this, "找回中...");
  userService()->findFinancePasswordWith(
      parameters,
      kit::guard(weakSelf<VZFindPayPasswordByCodeVC>(),
                 [this](const std::string&, const json&) {
                   hidLoadingView(*this);
                   showErrorTip(*this, "密码找回成功");
                   goBack();
                 }),
      kit::guard(weakSelf<VZFindPayPasswordByCodeVC>(),
                 [this](const std::optional<kit::Error>& error, const json& response) {
                   hidLoadingView(*this);
                   // Only success leaves the page, so after an error the entries are still there
                   // for another try.
                   showNetWrokError(error, response);
                 }));
}
