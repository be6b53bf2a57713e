/*
 * Runs the quick login from the phone number to the closing of the login flow. viewDidLoad builds
 * the form and hands it, with the page's checks, to a VZCodeRequestFlow, which does all the work
 * of getting a code. Confirming the form sends phone and code to the service, and loginAnswered
 * stores the session and picks the next screen. Notifications drive the page too: a finished first
 * update, a logout and a custom login each reach a handler here. Most handlers rely on objects
 * made in viewDidLoad.
 */
#include "account/VZDynamicPasswordVC.h"

#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "account/VZCodeRequestFlow.h"
#include "account/VZGetVerCodeView.h"
#include "account/VZLoginViewController.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "share/VZSnsModel.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VScrollView.h"
#include "ui/routes/VZMeRoutes.h"

VZDynamicPasswordVC::~VZDynamicPasswordVC() {
  // Matches the three registrations in viewDidLoad, which all use this page as the observer.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZDynamicPasswordVC::createModel() {
  vzaccount::ensureUserService(*this);
}

void VZDynamicPasswordVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  createModel();
  snsModel_ = VZSnsModel::shareInstance();
  snsModel_->setDelegate(std::dynamic_pointer_cast<VZResultDelegate>(self<VZDynamicPasswordVC>()));
  setTitle("快捷登录");
  auto& center = kit::NotificationCenter::defaultCenter();
  auto weak = weakSelf<VZDynamicPasswordVC>();
  center.addObserver(this, vzaccount::kFirstUpdate,
                     kit::guard(weak, [this](const kit::Notification&) { completeUserFirstUpdate(); }));

  const kit::Size size = view()->bounds().size;
  scrollView_ = kit::make<VScrollView>();
  scrollView_->initWithFrame({0, 0, size.width, size.height});
  if (kit::Device::current().systemVersionNumber() < 7) scrollView_->setContentInset({22, 0, 0, 0});
  view()->addSubview(scrollView_);

  getVerCodeView_ = kit::make<VZGetVerCodeView>();
  getVerCodeView_->initWithFrame({0, 20, vzscreen::width(), 250});
  getVerCodeView_->setBackgroundColor(kit::Color::clearColor());
  getVerCodeView_->setDelegate(std::dynamic_pointer_cast<VZGetVerCodeViewDelegate>(self<VZDynamicPasswordVC>()));
  scrollView_->addSubview(getVerCodeView_);

  VZCodeRequestFlow::Config config;
  // The page owns the flow that stores this lambda, so capturing a strong pointer here would form
  // a cycle. This check asks only for some text; the number's format is tested before sending.
  // "123" therefore passes here, the image-code question is still asked, and the request stops at
  // the later check.
  config.checkBeforeAsking = [this] {
    if (!VZStringUtil::shareInstance()->isNONil(getVerCodeView_->phoneTextField()->text())) {
      showErrorTip(*this, "请输入手机号");
      return false;
    }
    getVerCodeView_->returnKeyAction();
    return true;
  };
  config.checkBeforeSending = VZCodeRequestFlow::phoneNumberCheck(*this, getVerCodeView_);
  VZCodeRequestFlow::useGateCode(config, "动态密码已发送");
  codeFlow_ = kit::make<VZCodeRequestFlow>();
  codeFlow_->initWithPage(self<VZBaseVC>(), getVerCodeView_, std::move(config));

  // The handlers of these two notifications dereference codeFlow_, so they are registered after it
  // exists. The first-update handler does not use it and can be registered earlier.
  center.addObserver(this, vzaccount::kLogOut,
                     kit::guard(weak, [this](const kit::Notification&) { onUserLoginOutSuccessed(); }));
  center.addObserver(this, vzaccount::kLoginInCustom, kit::guard(weak, [this](const kit::Notification&) { goBack(); }));
}

void VZDynamicPasswordVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  if (getVerCodeView_) getVerCodeView_->returnKeyAction();
}

std::shared_ptr<kit::Timer> VZDynamicPasswordVC::timer() const {
  return codeFlow_ ? codeFlow_->timer() : nullptr;
}

int64_t VZDynamicPasswordVC::timeNumber() const {
  // Before viewDidLoad there is no flow, so the full 120 seconds are reported, the same value a
  // new flow starts with.
  return codeFlow_ ? codeFlow_->timeNumber() : VZCodeRequestFlow::kCountdownSeconds;
}

int64_t VZDynamicPasswordVC::codeType() const {
  return codeFlow_ ? codeFlow_->codeType() : 0;
}

std::shared_ptr<VZImageAuthCodeView> VZDynamicPasswordVC::imageAuthCodeView() const {
  return codeFlow_ ? codeFlow_->imageAuthCodeView() : nullptr;
}

void VZDynamicPasswordVC::clickGetVerifiCodeWithType(int64_t kind) {
  codeFlow_->getCode(kind);
}

void VZDynamicPasswordVC::clickVerifiButtonWith(const std::string& code) {
  auto strings = VZStringUtil::shareInstance();
  // An empty code is ignored without a tip, whereas a missing or malformed phone number gets one.
  if (!strings->isNONil(code)) return;
  const std::string phone = getVerCodeView_->phoneTextField()->text();
  if (!strings->isNONil(phone)) {
    showErrorTip(*this, "请输入手机号");
    return;
  }
  if (!VZStringUtil::checkIsPhoneNumber(phone)) {
    showErrorTip(*this, "请输入正确的手机号");
    return;
  }
  showLoadingView(*this, std::string("正在登录"));
  // The callbacks hold the page strongly, so it stays alive until the login is answered, even if
  // the user leaves it meanwhile. The code flow's callbacks are weak instead.
  auto self = this->self<VZDynamicPasswordVC>();
  userService()->loginFromGate(
      {{"username", phone}, {"password", code}},
      [self, phone](const std::string&, const nlohmann::json& response) { self->loginAnswered(response, phone); },
      [self](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        hidLoadingView(*self);
        self->showNetWrokError(error, response);
      });
}

void VZDynamicPasswordVC::loginAnswered(const nlohmann::json& response, const std::string& phone) {
  const nlohmann::json* content = vzaccount::loginContent(response);
  if (!content) {
    vzaccount::contentMissing(*this);
    return;
  }
  hidLoadingView(*this);
  // The key is tested first because reading a missing key from a const JSON object is undefined in
  // nlohmann::json. An answer without it counts as an ordinary login.
  const bool isFirst = content->contains("is_first") && vzaccount::boolValue((*content)["is_first"]);
  // The login is stored before either branch, so that profile completion and the observers of the
  // success notification run after it.
  vzaccount::storeGateLogin(*this, *content, phone);
  // A first login posts no success notification here and leaves this page in the stack;
  // completeUserFirstUpdate dismisses it once the first-update notification arrives.
  if (isFirst) {
    goEditView();
    return;
  }
  showErrorTip(*this, "登录成功");
  kit::NotificationCenter::defaultCenter().post(vzaccount::kLoginSuccess);
  goBackAfterFinishedLogin();
}

bool VZDynamicPasswordVC::clickProtocol() {
  auto page = vzaccount::agreementPage();
  auto nav = navigationController();
  // The page presents the agreement itself only while a quick-login page is the visible one in its
  // navigation stack; otherwise the root tab bar controller does, if there is one.
  if (nav && std::dynamic_pointer_cast<VZDynamicPasswordVC>(nav->visibleViewController())) {
    presentViewController(page, true);
  } else if (auto root = VZRoutes::rootTabBarController()) {
    root->presentViewController(page, true);
  }
  return true;
}

void VZDynamicPasswordVC::goBack() {
  // Ends the countdown for good before the page is popped. The custom-login notification also
  // comes through here, so it needs the flow made in viewDidLoad.
  codeFlow_->end();
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void VZDynamicPasswordVC::onUserLoginOutSuccessed() {
  codeFlow_->end();
  getVerCodeView_->logoutSet();
}

void VZDynamicPasswordVC::goEditView() {
  auto profile = VZRoutes::profileCompletion();
  if (auto nav = navigationController()) nav->pushViewController(profile, true);
}

// The bottom of the stack tells how the login was opened. With a login page or a quick-login page
// there, the whole stack belongs to the login and is dismissed. With another page there, the login
// was pushed on top of it, so the stack is popped back to that page.
void VZDynamicPasswordVC::goBackAfterFinishedLogin() {
  auto nav = navigationController();
  if (!nav) return;
  const auto& stack = nav->viewControllers();
  auto first = stack.empty() ? nullptr : stack.front();
  if (std::dynamic_pointer_cast<VZLoginViewController>(first) ||
      std::dynamic_pointer_cast<VZDynamicPasswordVC>(first)) {
    dismissViewControllerAnimated(true);
  } else {
    nav->popToRootViewControllerAnimated(true);
  }
}

// Dismisses without looking at the stack, unlike goBackAfterFinishedLogin.
void VZDynamicPasswordVC::completeUserFirstUpdate() {
  dismissViewControllerAnimated(true);
}
