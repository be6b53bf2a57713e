/*
 * Takes a new pay password twice and either sets it for the first time or resets it, depending on
 * setPayPasswordType_: 0 sets, 1 resets. Each change in either field re-evaluates the save button,
 * and clickSaveWith checks the input again before it sends anything. After a first setting, an
 * alert offers to go on to the security question; after a reset the page closes at once. goBack
 * chooses the way out from how the page was shown and from the same type, so both must be settled
 * before the page is used.
 */
#include "wallet/password/VZSetPayPasswordVC.h"

#include <nlohmann/json.hpp>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "umeng/MobClick.h"
#include "wallet/VZWalletForms.h"
#include "wallet/password/VZCustomPayPasswordView.h"
#include "wallet/password/VZFindPayPasswordVC.h"
#include "wallet/password/VZSetPayPasswordView.h"

using json = nlohmann::json;

VZSetPayPasswordVC::~VZSetPayPasswordVC() {
  // The two field observers are registered under this pointer and must not outlive the page.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZSetPayPasswordVC::createModel() {
  // A service that was set beforehand is kept.
  if (!userService()) setUserService(kit::make<VZUserService>());
}

void VZSetPayPasswordVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("设置支付密码");
  createModel();
  setPayPasswordView_ = kit::make<VZSetPayPasswordView>();
  setPayPasswordView_->initWithFrame({0, 64, vzwallet::screenWidth(), vzwallet::screenHeight() - 64});
  setPayPasswordView_->setDelegate(weakSelf<VZSetPayPasswordVC>());
  view()->addSubview(setPayPasswordView_);
  auto weak = weakSelf<VZSetPayPasswordVC>();
  // One observer for each field, with the field as sender, so other text fields in the app do not
  // reach this page. The weak pointer keeps the notification centre from holding the page.
  for (const auto& row : {setPayPasswordView_->payPasswordView(), setPayPasswordView_->againPasswordView()}) {
    kit::NotificationCenter::defaultCenter().addObserver(
        this, kit::kTextFieldTextDidChangeNotification,
        [weak](const kit::Notification&) {
          if (auto self = weak.lock()) self->textFieldTextDidChanged();
        },
        row->contentTextField().get());
  }
}

VZBaseVC::PageAppearance VZSetPayPasswordVC::pageAppearance() const {
  return {"进入设置支付密码页面", "离开设置支付密码页面"};
}

void VZSetPayPasswordVC::textFieldTextDidChanged() {
  auto& form = *setPayPasswordView_;
  // Tests each entry by itself and not whether they are equal; a mismatch is reported only on
  // saving.
  form.setSaveButtonAbilityWith(vzwallet::isPayPassword(form.payPasswordView()->contentTextField()->text()) &&
                                vzwallet::isPayPassword(form.againPasswordView()->contentTextField()->text()));
}

void VZSetPayPasswordVC::clickSaveWith(const std::string& password, const std::string& againPassword) {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  // Compared before the format is checked, so 123456 with 12345 gives the tip, while 12345 typed
  // twice passes here and is dropped silently by the format check below.
  if (password != againPassword) {
    showErrorTip(*this, "两次输入的密码不一致");
    return;
  }
  if (!vzwallet::isPayPassword(password)) return;
  // Shared by both requests. The loading view is taken away first, so it does not stay over the
  // error.
  auto failed =
      kit::guard(weakSelf<VZSetPayPasswordVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        showNetWrokError(error, response);
      });
  // A type other than 0 or 1 sends nothing and shows no loading view.
  if (setPayPasswordType_ == 0) {
    showLoadingView(*this, "正在设置");
    userService()->setFinancePasswordWith(
        {{"password", password}},
        kit::guard(weakSelf<VZSetPayPasswordVC>(),
                   [this, password](const std::string&, const json&) { saved(password); }),
        failed);
  } else if (setPayPasswordType_ == 1) {
    showLoadingView(*this, "正在重置");
    // The reset also sends issue_content_ as issue_password, so the page that opens this one for a
    // reset has to supply it beforehand.
    userService()->findFinancePasswordWith({{"password", password}, {"issue_password", issue_content_.value_or("")}},
                                           kit::guard(weakSelf<VZSetPayPasswordVC>(),
                                                      [this](const std::string&, const json&) {
                                                        hidLoadingView(*this);
                                                        showErrorTip(*this, "密码重置成功");
                                                        goBack();
                                                      }),
                                           failed);
  }
}

// Ends only the first setting. The page is not closed here: it stays until the user picks a button
// in the alert.
void VZSetPayPasswordVC::saved(const std::string& password) {
  hidLoadingView(*this);
  if (gdm()) {
    gdm()->setUser_finance_password_status(true);
    gdm()->setUser_finance_password(password);
  }
  showSuccessAlert();
}

void VZSetPayPasswordVC::showSuccessAlert() {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("设置支付密码成功", "为了提升您的账户等级安全，请设置密保问题", {}, std::nullopt, {});
  // A weak guard is enough for this button, since there is nothing left to close if the page has
  // already gone.
  alert->addButtonWithTitle("稍后再说", kit::AlertActionStyle::Cancel,
                            kit::guard(weakSelf<VZSetPayPasswordVC>(), [this] { goBack(); }));
  // Going back lets the page go: the handler keeps it until the delegate has been asked.
  alert->addButtonWithTitle("去设置", kit::AlertActionStyle::Default, [keep = self<VZSetPayPasswordVC>()] {
    keep->goBack();
    if (auto d = keep->delegate()) d->clickGotoSetSecurityVC();
  });
  alert->show();
}

// A presented page is dismissed, through its navigation controller if it has one, and this case
// comes first whatever the type. A reset returns to the list of recovery ways, passing over the
// pages between: with the stack manage, find, security, this page, it lands on find. Otherwise the
// base class goes back in its usual way.
void VZSetPayPasswordVC::goBack() {
  if (isPresent_) {
    if (auto nav = navigationController())
      nav->dismissViewControllerAnimated(false);
    else
      dismissViewControllerAnimated(false);
    return;
  }
  if (setPayPasswordType_ == 1) {
    auto nav = navigationController();
    if (!nav) return;
    for (const auto& vc : nav->viewControllers()) {
      // Found by its class, because this page holds no pointer to the one it returns to.
      if (std::dynamic_pointer_cast<VZFindPayPasswordVC>(vc)) {
        nav->popToViewController(vc, true);
        return;
      }
    }
    return;
  }
  VZBaseVC::goBack();
}
