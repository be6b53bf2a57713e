/*
 * Builds the reset form, checks what was typed and sends the new password, while all work on
 * requesting a code is handed to codeFlow_. viewDidLoad makes the form first and the flow second,
 * because the flow is given the form together with callbacks for the phone check, the request body
 * and the service call. The form's buttons come back as delegate calls: a code request is
 * forwarded to the flow, and the confirm button runs the checks and posts the three fields. A
 * successful answer ends the flow, pops the page and only then posts the number and password.
 */
#include "account/VZFindPasswordVC.h"

#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "account/VZCodeRequestFlow.h"
#include "account/VZProtocolView.h"
#include "account/VZSetPasswordView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "service/users/VZUserService.h"

namespace {
constexpr const char* kVerifying = "正在验证";
}

void VZFindPasswordVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("找回密码");
  vzaccount::ensureUserService(*this);

  const double y = vzsystem::isSystem7OrLater() ? 74 : 54;
  setView_ = kit::make<VZSetPasswordView>();
  setView_->initWithFrame({0, y, view()->bounds().size.width, 300});
  setView_->setDelegate(std::dynamic_pointer_cast<registViewDelegate>(self<VZFindPasswordVC>()));
  setView_->NumberField()->setPlaceholder("请输入手机号");
  setView_->PasswordField()->setPlaceholder("设置新密码(6-20位字符)");
  setView_->completeBtn()->setTitle(std::string("确定"), kit::ControlStateNormal);
  setView_->protocolView()->setHidden(true);
  view()->addSubview(setView_);

  VZCodeRequestFlow::Config config;
  // This callback captures a plain this, so the flow must not run it after the page is gone.
  config.checkBeforeAsking = [this] { return verifyUserName(); };
  config.smsParameters = [](const std::string& phone) { return nlohmann::json{{"user_name", phone}}; };
  config.sendSMS = [](VZUserService& service, const nlohmann::json& parameters, VZBaseNetService::Success success,
                      VZBaseNetService::Failure failure) {
    service.getUpdateUserPasswordVCode(parameters, std::move(success), std::move(failure));
  };
  config.smsTip = "验证码已发送";
  config.smsLoadingText = kVerifying;
  config.voiceLoadingText = kVerifying;
  codeFlow_ = kit::make<VZCodeRequestFlow>();
  codeFlow_->initWithPage(self<VZBaseVC>(), setView_, std::move(config));
}

void VZFindPasswordVC::getCodeButtonClickWith(int64_t kind) {
  codeFlow_->getCode(kind);
}

void VZFindPasswordVC::getAuthCodeWithCodeStr(const std::optional<std::string>& imageCode) {
  codeFlow_->getAuthCodeWithCodeStr(imageCode);
}

void VZFindPasswordVC::timerAction() {
  codeFlow_->timerAction();
}

// Shared by the flow, before it asks for a code, and by registRightNow, before it sends, so both
// steps go by the same phone rule.
bool VZFindPasswordVC::verifyUserName() {
  return vzaccount::passes(
      *this, vzaccount::phoneTip(vzaccount::textOf(setView_->NumberField()), "请输入手机号", "请输入正确的手机号"));
}

void VZFindPasswordVC::registRightNow() {
  // The checks run left to right and stop at the first failure: the code and password are judged
  // only once the number has passed.
  if (!verifyUserName() ||
      !vzaccount::passes(*this, vzaccount::codeAndPasswordTip(vzaccount::textOf(setView_->codeNumField()),
                                                              vzaccount::textOf(setView_->PasswordField()))))
    return;
  // The mobile number travels as user_name, the same key the SMS request uses for it.
  const nlohmann::json parameters = {{"user_name", vzaccount::textOf(setView_->NumberField())},
                                     {"password", vzaccount::textOf(setView_->PasswordField())},
                                     {"vcode", vzaccount::textOf(setView_->codeNumField())}};
  auto weak = weakSelf<VZFindPasswordVC>();
  userService()->getUpdateUserPasswordServiceVCode(
      parameters,
      kit::guard(weak,
                 [this](const std::string&, const nlohmann::json&) {
                   showErrorTip(*this, "重置密码成功");
                   setPasswordSuccessWithPhoneNumber(vzaccount::textOf(setView_->NumberField()),
                                                     vzaccount::textOf(setView_->PasswordField()));
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        showNetWrokError(error, response);
      }));
}

void VZFindPasswordVC::setPasswordSuccessWithPhoneNumber(const std::string& phone, const std::string& password) {
  // The flow ends before the page leaves the stack, and the notification goes out after the pop,
  // so its observers act when this page has already been told to go.
  codeFlow_->end();
  if (auto nav = navigationController()) nav->popViewControllerAnimated(false);
  kit::NotificationCenter::defaultCenter().post(vzaccount::kPasswordUpdated,
                                                nlohmann::json{{"phoneNumber", phone}, {"password", password}});
}

void VZFindPasswordVC::goBack() {
  // The flow exists only from viewDidLoad on, so going back before that has nothing to end.
  if (codeFlow_) codeFlow_->end();
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
