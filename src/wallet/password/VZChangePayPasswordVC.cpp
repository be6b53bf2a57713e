/*
 * Changes the pay password from a code, the current password and a new one. setUpForm() makes the
 * form's third row the current password and adds a fourth for the new one, and
 * textFieldEditChanged() and clickOkButton() rely on that order when they read the rows. The
 * former keeps the confirm button in step with the texts; the latter sends them through
 * userService() and leaves the page on success.
 */
#include "wallet/password/VZChangePayPasswordVC.h"

#include <nlohmann/json.hpp>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "service/users/VZUserService.h"
#include "umeng/MobClick.h"
#include "wallet/VZWalletForms.h"
#include "wallet/password/VZCustomPayPasswordView.h"
#include "wallet/password/VZFindPayPasswordVC.h"
#include "wallet/password/VZFindPayPasswordView.h"
#include "wallet/password/VZThreeTextFieldAndVerButtonView.h"

using json = nlohmann::json;

void VZChangePayPasswordVC::viewDidLoad() {
  VZPayPasswordCodeVC::viewDidLoad();
  setTitle("修改支付密码");
  addRightItem();
}

void VZChangePayPasswordVC::setUpForm(VZFindPayPasswordView& form) {
  form.threeView()->thirdView()->contentTextField()->setPlaceholder("请输入原密码");
  // Has to come before the fourthView() calls below, which use the row it adds.
  form.addFourthTextFieldView();
  form.fourthView()->contentTextField()->setSecureTextEntry(true);
  // The fourth row is made here, so its field is registered here as well; without this, typing the
  // new password would not be observed.
  observeField(form.fourthView()->contentTextField().get());
}

VZBaseVC::PageAppearance VZChangePayPasswordVC::pageAppearance() const {
  return {"进入修改支付密码页面", "离开修改支付密码页面"};
}

void VZChangePayPasswordVC::addRightItem() {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->initWithFrame({0, 0, 60, 44});
  button->setTitle("找回密码", kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(14));
  button->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  button->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Right);
  button->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZChangePayPasswordVC>(), [this] { findPasswordAction(); })),
      kit::ControlEventTouchUpInside);
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithCustomView(button);
  navigationItem()->setRightBarButtonItem(item);
}

void VZChangePayPasswordVC::findPasswordAction() {
  // A new page for each tap, so nothing typed on an earlier visit remains.
  auto find = kit::make<VZFindPayPasswordVC>();
  find->initWithShowBackButton(true);
  pushVC(find);
}

void VZChangePayPasswordVC::textFieldEditChanged() {
  const auto& form = *findPayPasswordView();
  const std::string code = form.threeView()->verCodeView()->contentTextField()->text();
  const std::string old = form.threeView()->thirdView()->contentTextField()->text();
  const std::string fresh = form.fourthView()->contentTextField()->text();
  // A code "1234", a current password "1" and a new one "123456" enable the button; a new one of
  // "12345" disables it. The current password only has to be non-empty here, as the page has
  // nothing to compare it with and leaves that to the service.
  findPayPasswordView()->setOkButtonAbilityWith(!code.empty() && !old.empty() && vzwallet::isPayPassword(fresh));
}

void VZChangePayPasswordVC::clickOkButton() {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  const auto& form = *findPayPasswordView();
  const std::string fresh = form.fourthView()->contentTextField()->text();
  // Tests the new password again whatever the button's state, and stops without a tip or a
  // request. The code and the current password are sent as typed.
  if (!vzwallet::isPayPassword(fresh)) return;
  json parameters = {{"old_password", form.threeView()->thirdView()->contentTextField()->text()},
                     {"new_password", fresh},
                     {"vcode", form.threeView()->verCodeView()->contentTextField()->text()}};
  showLoadingView(*this, "修改中");
  userService()->modifiFinancePasswordWith(
      parameters,
      kit::guard(weakSelf<VZChangePayPasswordVC>(),
                 [this](const std::string&, const json&) {
                   // Both callbacks take the loading view down first, so it does not cover the tip
                   // or stay behind when the request fails.
                   hidLoadingView(*this);
                   // The same tip call carries the success text. goBack() comes last, once the tip
                   // has been requested.
                   showErrorTip(*this, "修改支付密码成功");
                   goBack();
                 }),
      kit::guard(weakSelf<VZChangePayPasswordVC>(),
                 [this](const std::optional<kit::Error>& error, const json& response) {
                   hidLoadingView(*this);
                   // The page stays open with its entries on failure, so a wrong code or password
                   // can be corrected and sent again.
                   showNetWrokError(error, response);
                 }));
}
