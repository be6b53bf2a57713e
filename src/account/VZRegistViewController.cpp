/*
 * Runs phone registration as a chain: check the fields, register, log in with the same
 * credentials, store the login, then tell the delegate. Requests for a verification code are left
 * to a VZCodeRequestFlow, configured in viewDidLoad with this page's check, parameters and service
 * call. The page can sit inside a container, so dismissal, the agreement page and error tips are
 * routed to the parent or the delegate where the page isn't itself the visible screen. The form
 * and the code flow exist only after viewDidLoad, and most methods rely on that.
 */
#include "account/VZRegistViewController.h"

#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "account/VZCodeRequestFlow.h"
#include "account/VZSetPasswordView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Text.h"
#include "lq/DeviceIdentifier.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/lists/VScrollView.h"
#include "umeng/MobClick.h"

VZRegistViewController::~VZRegistViewController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZRegistViewController::init() {
  initWithShowBackButton(true);
}

void VZRegistViewController::viewDidLoad() {
  VZLoginBaseController::viewDidLoad();
  setTitle("手机注册");
  auto& center = kit::NotificationCenter::defaultCenter();
  auto weak = weakSelf<VZRegistViewController>();
  center.addObserver(this, vzaccount::kLoginSuccess,
                     kit::guard(weak, [this](const kit::Notification&) { onUserFirstSuccess(); }));

  const double w = view()->bounds().size.width;
  setView_ = kit::make<VZSetPasswordView>();
  setView_->initWithFrame({0, 10, w, 300});
  setView_->setDelegate(std::dynamic_pointer_cast<registViewDelegate>(self<VZRegistViewController>()));
  setView_->NumberField()->setPlaceholder("输入中国大陆手机号");
  setView_->PasswordField()->setPlaceholder("设置密码(6-20位字符)");
  loginScroll()->addSubview(setView_);
  loginScroll()->setContentSize({w, 10 + 300});

  VZCodeRequestFlow::Config config;
  // Closes the keyboard before validating the number. The lambda captures the bare page pointer,
  // so the flow that stores it must not be used after the page is destroyed.
  config.checkBeforeAsking = [this] {
    cancelKeyboard();
    return verifyPhoneNumber();
  };
  config.smsParameters = [](const std::string& phone) {
    // The ccode is fixed at "86", in line with the placeholder, which asks for a mainland number.
    return nlohmann::json{{"ccode", "86"}, {"mobilephone", phone}, {"device_token", lq::DeviceIdentifier::value()}};
  };
  config.sendSMS = [](VZUserService& service, const nlohmann::json& parameters, VZBaseNetService::Success success,
                      VZBaseNetService::Failure failure) {
    service.getUserRegesiterVCode(parameters, std::move(success), std::move(failure));
  };
  config.smsTip = "验证码已发送";
  config.smsHidesLoadingView = true;
  config.voiceFocusesCode = true;
  codeFlow_ = kit::make<VZCodeRequestFlow>();
  codeFlow_->initWithPage(self<VZBaseVC>(), setView_, std::move(config));

  center.addObserver(this, vzaccount::kLoginSuccess,
                     kit::guard(weak, [this](const kit::Notification&) { onLoginSuccess(); }));
}

std::shared_ptr<kit::Timer> VZRegistViewController::timer() const {
  // Before viewDidLoad there is no flow yet. This accessor and the three after it then answer with
  // neutral values: no timer, the full countdown, kind 0 and no image-code dialog.
  return codeFlow_ ? codeFlow_->timer() : nullptr;
}

int64_t VZRegistViewController::timeNumber() const {
  return codeFlow_ ? codeFlow_->timeNumber() : VZCodeRequestFlow::kCountdownSeconds;
}

int64_t VZRegistViewController::codeType() const {
  return codeFlow_ ? codeFlow_->codeType() : 0;
}

std::shared_ptr<VZImageAuthCodeView> VZRegistViewController::imageAuthCodeView() const {
  return codeFlow_ ? codeFlow_->imageAuthCodeView() : nullptr;
}

void VZRegistViewController::cancelKeyboard() {
  setView_->cancleKeyBoard();
}

bool VZRegistViewController::verifyPhoneNumber() {
  // The two texts tell an empty number from one that is not accepted. The same check guards both
  // the code request and the registration.
  return vzaccount::passes(*this,
                           vzaccount::phoneTip(setView_->NumberField()->text(), "手机号不能为空", "没有这个手机号"));
}

void VZRegistViewController::getCodeButtonClickWith(int64_t kind) {
  codeFlow_->getCode(kind);
}

void VZRegistViewController::registRightNow() {
  // The || stops at the first failure, so the code and the password are looked at only once the
  // number has passed, and one tip appears at a time.
  if (!verifyPhoneNumber() ||
      !vzaccount::passes(
          *this, vzaccount::codeAndPasswordTip(setView_->codeNumField()->text(), setView_->PasswordField()->text())))
    return;
  const std::string phone = setView_->NumberField()->text();
  // The registration keeps the page alive until its automatic login has answered.
  auto self = this->self<VZRegistViewController>();
  // The success handler owns the page, so the login that follows can still be sent and stored if
  // the screen is closed meanwhile. The failure handler holds it weakly, as an error has nowhere
  // to appear once the page is gone.
  userService()->getRegister(
      {{"username", phone},
       {"password1", setView_->PasswordField()->text()},
       {"vcode", setView_->codeNumField()->text()},
       {"device_token", lq::DeviceIdentifier::value()}},
      [self](const std::string&, const nlohmann::json&) {
        MobClick::event("add_phoneregistered");
        const std::string number = self->setView_->NumberField()->text();
        const std::string password = self->setView_->PasswordField()->text();
        // Registering alone doesn't fill the session, so a second request logs in with the new
        // account. Only its answer leads to loginAnswered and from there to the delegate.
        self->userService()->getLogin(
            {{"username", number}, {"password", password}},
            [self, number, password](const std::string&, const nlohmann::json& response) {
              self->loginAnswered(response, number, password);
            },
            kit::guard(std::weak_ptr<VZRegistViewController>(self),
                       [weak = std::weak_ptr<VZRegistViewController>(self)](const std::optional<kit::Error>& error,
                                                                            const nlohmann::json& response) {
                         if (auto page = weak.lock()) page->showFailure(error, response);
                       }));
      },
      kit::guard(weakSelf<VZRegistViewController>(),
                 [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
                   showFailure(error, response);
                 }));
}

void VZRegistViewController::loginAnswered(const nlohmann::json& response, const std::string& phone,
                                           const std::string& password) {
  const nlohmann::json* content = vzaccount::loginContent(response);
  // Without login content nothing is stored and the delegate is not told.
  if (!content) return;
  // Stored before the delegate is called, so that the profile step it opens finds the session
  // already filled.
  vzaccount::storeAccountLogin(*this, *content, phone, password);
  if (auto d = delegate()) d->registerSuccessed(phone, password);
}

void VZRegistViewController::showFailure(const std::optional<kit::Error>& error, const nlohmann::json& response) {
  // Hides the loading view first, whichever screen ends up showing the error.
  hidLoadingView(*this);
  auto nav = navigationController();
  // The test is on the class of the visible controller, not on this very object. Inside the
  // container the visible screen is the container, so the cast fails and the error goes to the
  // delegate, provided that is a VZBaseVC. If neither case fits, the error is dropped.
  if (nav && std::dynamic_pointer_cast<VZRegistViewController>(nav->visibleViewController())) {
    showNetWrokError(error, response);
  } else if (auto owner = std::dynamic_pointer_cast<VZBaseVC>(delegate())) {
    owner->showNetWrokError(error, response);
  }
}

bool VZRegistViewController::clickProtocol() {
  auto host = parentVC();
  if (!host) return true;
  // Presented from the container's navigation controller. The answer is true even when there is no
  // container or controller and nothing is shown.
  if (auto nav = host->navigationController()) nav->presentViewController(vzaccount::agreementPage(), true);
  return true;
}

std::shared_ptr<kit::ViewController> VZRegistViewController::flowScreen() {
  if (auto host = parentVC()) return host;
  return self<kit::ViewController>();
}

void VZRegistViewController::goBack() {
  // Ends the code flow before the screen goes. The pointer isn't checked, so viewDidLoad must have
  // run.
  codeFlow_->end();
  flowScreen()->dismissViewControllerAnimated(true);
}

void VZRegistViewController::onUserFirstSuccess() {
  codeFlow_->end();
  // The update notification is posted from the completion handler, so its observers run after the
  // flow has left the screen.
  flowScreen()->dismissViewControllerAnimated(
      false, [] { kit::NotificationCenter::defaultCenter().post(vzaccount::kFirstUpdate); });
}

void VZRegistViewController::onLoginSuccess() {
  goBack();
}
