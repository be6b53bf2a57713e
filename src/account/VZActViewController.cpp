/*
 * Runs the binding of a phone number in two stages. First the code flow asks for a code by SMS or
 * voice, using checks and parameters supplied here, and the number that passed is kept in
 * phoneStr_. Then the confirm button sends that number with the typed code, and on success the
 * session is updated and saved before the delegate and observers are told and the screen closes.
 * The form owns the controls, and the accessors here reach them through it.
 */
#include "account/VZActViewController.h"

#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "account/VZActCodeView.h"
#include "account/VZCodeRequestFlow.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "lq/DeviceIdentifier.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "umeng/MobClick.h"

VZActViewController::~VZActViewController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZActViewController::createMode() {
  vzaccount::ensureUserService(*this);
}

void VZActViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle(isBinding_ ? "绑定手机号" : "账号激活");
  createMode();

  auto form = kit::make<VZActCodeView>();
  VZActCodeView::Actions actions;
  // The form stores these actions while the controller holds the form, so they are tied to a weak
  // reference instead of keeping the controller alive in a cycle.
  auto weak = weakSelf<VZActViewController>();
  actions.messageCode = kit::guard(weak, [this] { messageCodeAction(); });
  actions.voice = kit::guard(weak, [this] { voiceAction(); });
  actions.confirm = kit::guard(weak, [this] { actAndloginBtn(); });
  actions.textChanged = kit::guard(weak, [this](kit::TextField& field) { textFieldEditChanged(field); });
  form->initWithFrame(view()->bounds(), std::move(actions));
  form->setBackgroundColor(kit::Color::clearColor());
  view()->addSubview(form);
  form_ = form;

  VZCodeRequestFlow::Config config;
  // Runs on the typed text. A refused number leaves phoneStr_ as it was, so an earlier accepted
  // number stays the one to bind.
  config.checkBeforeAsking = [this] {
    // The number becomes the one to bind only once a code may be asked for it.
    const std::string phone = vzaccount::textOf(phoneText());
    if (!VZStringUtil::shareInstance()->isNONil(phone)) {
      showErrorTip(*this, "请输入手机号");
      return false;
    }
    if (!VZStringUtil::checkIsPhoneNumber(phone)) {
      showErrorTip(*this, "没有这个手机号");
      return false;
    }
    phoneStr_ = phone;
    cancelKeyboard();
    return true;
  };
  // Looks only at type 1, the value voiceAction() passes to getCode(); other types pass straight
  // through. It tests the stored number, not the field.
  config.checkBeforeSending = [this] {
    if (codeFlow_->codeType() != 1) return true;
    if (phoneStr_.empty()) {
      showErrorTip(*this, "请输入手机号");
      return false;
    }
    cancelKeyboard();
    return true;
  };
  // The flow's string argument is ignored: the number comes from phoneStr_, so checkBeforeAsking
  // must have accepted one first.
  config.smsParameters = [this](const std::string&) {
    return nlohmann::json{{"ccode", "86"}, {"mobilephone", phoneStr_}, {"device_token", lq::DeviceIdentifier::value()}};
  };
  config.sendSMS = [](VZUserService& service, const nlohmann::json& parameters, VZBaseNetService::Success success,
                      VZBaseNetService::Failure failure) {
    service.getVercityCode(parameters, std::move(success), std::move(failure));
  };
  config.smsTip = "验证码已发送";
  config.smsLoadingText = "正在验证";
  config.smsFocusesCode = false;
  codeFlow_ = kit::make<VZCodeRequestFlow>();
  // The flow works on form_, which therefore has to be set by now. textFieldEditChanged() in turn
  // uses codeFlow_ without a null test, so the flow must exist before the first edit arrives.
  codeFlow_->initWithPage(self<VZBaseVC>(), form_, std::move(config));
}

void VZActViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  if (auto phone = phoneText()) phone->becomeFirstResponder();
}

void VZActViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  cancelKeyboard();
}

// Like the accessors below, returns null until viewDidLoad() has built the form.
std::shared_ptr<kit::TextField> VZActViewController::phoneText() const {
  return form_ ? form_->phoneField() : nullptr;
}

std::shared_ptr<kit::TextField> VZActViewController::codeText() const {
  return form_ ? form_->codeField() : nullptr;
}

std::shared_ptr<kit::Button> VZActViewController::loginBtn() const {
  return form_ ? form_->confirmButton() : nullptr;
}

std::shared_ptr<kit::Button> VZActViewController::verificationCodeButton() const {
  return form_ ? form_->verificationCodeButton() : nullptr;
}

std::shared_ptr<kit::Label> VZActViewController::voiceVodeLabel() const {
  return form_ ? form_->voiceVodeLabel() : nullptr;
}

void VZActViewController::cancelKeyboard() {
  // form_ is held by its base type, so the keyboard call goes through a cast; before the form
  // exists the cast gives null and nothing happens.
  if (auto form = std::dynamic_pointer_cast<VZActCodeView>(form_)) form->cancelKeyboard();
}

void VZActViewController::textFieldEditChanged(kit::TextField&) {
  // The get-code button follows the number (it keeps its count while one runs); the confirm
  // button needs both fields.
  const bool hasPhone = !vzaccount::textOf(phoneText()).empty();
  // A counter at its full start value means that no countdown is running. At any other value the
  // button is left alone, whatever is typed.
  if (codeFlow_->timeNumber() == VZCodeRequestFlow::kCountdownSeconds) {
    if (hasPhone) {
      form_->setGetVerificationCodeButtonEnable();
    } else {
      form_->setGetVerificationCodeButtonUnable();
    }
  }
  // Only emptiness counts here; whether the number is well formed is decided when the button is
  // tapped.
  vzaccount::setActionEnabled(*loginBtn(), hasPhone && !vzaccount::textOf(codeText()).empty());
}

void VZActViewController::messageCodeAction() {
  codeFlow_->getCode(0);
}

void VZActViewController::voiceAction() {
  codeFlow_->getCode(1);
}

void VZActViewController::actAndloginBtn() {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  const std::string code = vzaccount::textOf(codeText());
  // The number a code was asked for, else the typed one.
  const std::string phone = phoneStr_.empty() ? vzaccount::textOf(phoneText()) : phoneStr_;
  if (!VZStringUtil::checkIsPhoneNumber(phone)) {
    showErrorTip(*this, "请输入正确手机号!");
    return;
  }
  if (code.empty()) {
    showErrorTip(*this, "请输入验证码!");
    return;
  }
  MobClick::event("add_boundphone");
  // Reached only after the network, number and code checks, so a refused tap neither counts as an
  // event nor closes the keyboard.
  cancelKeyboard();
  showLoadingView(*this, std::string("正在绑定..."));
  auto weak = weakSelf<VZActViewController>();
  // The number is captured by value, so bound() stores exactly what was sent even if the field or
  // phoneStr_ changes while the request runs.
  userService()->getVercityActivity(
      {{"vcode", code}, {"ccode", "86"}, {"mobilephone", phone}},
      kit::guard(weak, [this, phone](const std::string&, const nlohmann::json&) { bound(phone); }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        hidLoadingView(*this);
        auto nav = navigationController();
        // The loading view comes down in any case, but the error is shown only while this is the
        // visible page of its navigation controller.
        if (nav && nav->visibleViewController().get() == this) showNetWrokError(error, response);
      }));
}

// The session is written and archived before anyone is told, because listeners may read the new
// number from it at once. Closing comes last.
void VZActViewController::bound(const std::string& phone) {
  hidLoadingView(*this);
  gdm()->setIsShowMessage(true);
  gdm()->setUser_moible_phone(phone);
  gdm()->archive();
  showErrorTip(*this, "手机号绑定成功！");
  if (auto d = delegate()) d->activeSucceed();
  kit::NotificationCenter::defaultCenter().post(kPhoneBound);
  goBack();
}

void VZActViewController::goBack() {
  // The flow is missing when the view was never loaded; otherwise it is ended before the screen is
  // dismissed.
  if (codeFlow_) codeFlow_->end();
  dismissViewControllerAnimated(true);
}
