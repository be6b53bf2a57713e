/*
 * Checks a preset phone number by a code and then finishes according to safetyType_. Type 2 logs
 * in with the code directly; types 0 and 1 first have the server check it, and the returned bind
 * status decides between finishing and switching to another account. Each successful path ends in
 * verifitySuccess, which tells the delegate and closes the page. The type and the number must be
 * set before the view loads, because viewDidLoad copies them into the layout and the phone field.
 */
#include "account/VZSafetyVerificationVC.h"

#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "account/VZCodeRequestFlow.h"
#include "account/VZGetVerCodeView.h"
#include "account/VZProtocolView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "share/VZSnsModel.h"
#include "ui/VZRoutes.h"

namespace {
constexpr const char* kLoggingIn = "正在登录";

// Types without a hint get an empty string; for type 2 the label is hidden as well.
const char* hintFor(int64_t type) {
  switch (type) {
    case 0:
      return "还没绑定手机号，马上验证绑定手机";
    case 1:
      return "不是常用手机号，需要验证一下哦 ~";
    default:
      return "";
  }
}
}  // namespace

void VZSafetyVerificationVC::createModel() {
  vzaccount::ensureUserService(*this);
}

void VZSafetyVerificationVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("安全验证");
  createModel();
  const double w = vzscreen::width(), h = vzscreen::height();
  contentScrollView_ = kit::make<kit::ScrollView>();
  contentScrollView_->initWithFrame({0, 0, w, h});
  contentScrollView_->setContentInset({64, 0, 0, 0});
  view()->addSubview(contentScrollView_);

  hintLabel_ = vzlabel::make({15, 20, w - 30, 20}, 13, 0x999999);
  hintLabel_->setText(hintFor(safetyType_));
  hintLabel_->setHidden(safetyType_ == 2);
  contentScrollView_->addSubview(hintLabel_);

  // The hint occupies y 20 to 40, so types 0 and 1 start the form at 58, below it. Type 2 has no
  // visible hint and moves the form up to 14.
  const double y = safetyType_ == 0 || safetyType_ == 1 ? 58 : safetyType_ == 2 ? 14 : 0;
  getVerCodeView_ = kit::make<VZGetVerCodeView>();
  getVerCodeView_->initWithFrame({0, y, w, 212});
  getVerCodeView_->setBackgroundColor(kit::Color::clearColor());
  auto phone = getVerCodeView_->phoneTextField();
  phone->setFrame({15, 12, w - 120, 20});
  phone->setText(phoneNumber_);
  // The number is fixed by whoever opens the page, so the user can't type a different one than the
  // requests send from phoneNumber_.
  phone->setEnabled(false);
  getVerCodeView_->verifiButton()->setTitle(std::string("验 证"), kit::ControlStateNormal);
  getVerCodeView_->protocolView()->setHidden(true);
  getVerCodeView_->setGetVerificationCodeButtonEnable();
  getVerCodeView_->setDelegate(std::dynamic_pointer_cast<VZGetVerCodeViewDelegate>(self<VZSafetyVerificationVC>()));
  contentScrollView_->addSubview(getVerCodeView_);

  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [this](kit::GestureRecognizer&) { getVerCodeView_->returnKeyAction(); });
  // Lets touches still reach the views below, such as the form's buttons, while the tap is
  // recognised too.
  tap->setCancelsTouchesInView(false);
  contentScrollView_->addGestureRecognizer(tap);

  VZCodeRequestFlow::Config config;
  config.checkBeforeAsking = VZCodeRequestFlow::phoneNumberCheck(*this, getVerCodeView_);
  VZCodeRequestFlow::useGateCode(config, "验证码已发送");
  codeFlow_ = kit::make<VZCodeRequestFlow>();
  codeFlow_->initWithPage(self<VZBaseVC>(), getVerCodeView_, std::move(config));
}

void VZSafetyVerificationVC::clickGetVerifiCodeWithType(int64_t kind) {
  codeFlow_->getCode(kind);
}

bool VZSafetyVerificationVC::isVisibleScreen() {
  // Compares the object itself, so another screen of the same class on top counts as not visible.
  if (auto nav = navigationController()) return nav->visibleViewController().get() == this;
  // Without a navigation controller, being in a window decides. isViewLoaded comes first because
  // asking for the view could otherwise load it.
  return isViewLoaded() && view()->window() != nullptr;
}

void VZSafetyVerificationVC::showFailure(const std::optional<kit::Error>& error, const nlohmann::json& response) {
  // An error that arrives while another screen covers this one is dropped instead of appearing
  // over it.
  if (isVisibleScreen()) showNetWrokError(error, response);
}

void VZSafetyVerificationVC::clickVerifiButtonWith(const std::string& code) {
  if (!VZStringUtil::shareInstance()->isNONil(code)) {
    showErrorTip(*this, "验证码不能为空");
    return;
  }
  auto weak = weakSelf<VZSafetyVerificationVC>();
  // Here the code itself is the credential: it is sent as the password of the login, with no
  // separate check of the number.
  if (safetyType_ == 2) {
    showLoadingView(*this, std::string(kLoggingIn));
    userService()->loginFromGate(
        {{"username", phoneNumber_}, {"password", code}},
        kit::guard(weak,
                   [this](const std::string&, const nlohmann::json& response) {
                     // loggedIn dereferences the login content without a test, so an answer
                     // lacking it has to be turned away here.
                     if (!vzaccount::loginContent(response)) return vzaccount::contentMissing(*this);
                     loggedIn(response);
                     verifitySuccess();
                   }),
        kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
          hidLoadingView(*this);
          showFailure(error, response);
        }));
    return;
  }
  userService()->checkUserMobile(
      {{"mobilephone", phoneNumber_}, {"vcode", code}},
      kit::guard(weak,
                 [this](const std::string&, const nlohmann::json& response) {
                   // Each level is tested before it is read, as the answer may lack any of them. A
                   // missing status becomes "(null)", which equals none of the values compared in
                   // withBindStatusGo, so the page stays open.
                   const nlohmann::json* status = nullptr;
                   if (response.is_object() && response.contains("content") && response["content"].is_object() &&
                       response["content"].contains("bind_status"))
                     status = &response["content"]["bind_status"];
                   bind_status_ = status ? lq::convert::describe(*status) : std::string("(null)");
                   withBindStatusGo();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        showFailure(error, response);
      }));
}

void VZSafetyVerificationVC::withBindStatusGo() {
  // The meaning of a status depends on the type. Type 0 with "3" signs the current account out and
  // logs in to the number's account; type 0 with "1" and type 1 with "2" finish at once. Other
  // pairs, such as type 1 with "3", do nothing.
  if (safetyType_ == 0 && bind_status_ == "3") {
    loginOutAll();
    quicklyLogin();
  } else if ((safetyType_ == 0 && bind_status_ == "1") || (safetyType_ == 1 && bind_status_ == "2")) {
    verifitySuccess();
  }
}

void VZSafetyVerificationVC::loginOutAll() {
  // Uses the model set by the owner, or the shared instance if none was set.
  auto sns = snsModel_ ? snsModel_ : VZSnsModel::shareInstance();
  vzaccount::signOut(*gdm(), sns.get(), [this](const nlohmann::json& parameters) {
    // Both handlers are empty: the switch to the other account goes on whether or not the server
    // accepts the logout.
    userService()->getLoginOut(
        parameters, [](const std::string&, const nlohmann::json&) {},
        [](const std::optional<kit::Error>&, const nlohmann::json&) {});
  });
  auto& center = kit::NotificationCenter::defaultCenter();
  // Posted before quicklyLogin starts, so observers hear that the old session has ended before the
  // new login is stored.
  center.post(kNotificationRemove);
  center.post(kCleanPost);
}

void VZSafetyVerificationVC::quicklyLogin() {
  showLoadingView(*this, std::string(kLoggingIn));
  auto weak = weakSelf<VZSafetyVerificationVC>();
  // withBindStatusGo passes no code along, so it is read again from the text field.
  userService()->loginFromGate(
      {{"username", phoneNumber_}, {"password", getVerCodeView_->verCodeTextField()->text()}},
      kit::guard(weak,
                 [this](const std::string&, const nlohmann::json& response) {
                   if (!vzaccount::loginContent(response)) return vzaccount::contentMissing(*this);
                   loggedIn(response);
                   // By now the new login is stored and announced. The alert only holds back
                   // verifitySuccess, so the delegate call and the closing wait for the button.
                   auto alert = kit::make<kit::AlertView>();
                   alert->initWithTitle("", "    该手机号已绑定其他账号，完成\n验证将切换登录到该手机号上。", {},
                                        std::nullopt, {});
                   alert->addButtonWithTitle(
                       "确定", kit::AlertActionStyle::Default,
                       kit::guard(weakSelf<VZSafetyVerificationVC>(), [this] { verifitySuccess(); }));
                   alert->show();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        hidLoadingView(*this);
        showFailure(error, response);
      }));
}

void VZSafetyVerificationVC::loggedIn(const nlohmann::json& response) {
  hidLoadingView(*this);
  // Needs an answer for which loginContent is not null; both callers test that first. Storing
  // comes before the notification so that its observers find the new session in place.
  vzaccount::storeGateLogin(*this, *vzaccount::loginContent(response), getVerCodeView_->phoneTextField()->text());
  kit::NotificationCenter::defaultCenter().post(vzaccount::kLoginSuccess);
}

void VZSafetyVerificationVC::verifitySuccess() {
  // The delegate hears of the success before the page starts to close. If it no longer exists, the
  // page still closes.
  if (auto d = delegate()) d->clickVerifiSuccess();
  goBack();
}

void VZSafetyVerificationVC::goBack() {
  // The flow is missing if the page is closed before its view has loaded.
  if (codeFlow_) codeFlow_->end();
  // The tab bar is touched only once the dismissal has completed.
  dismissViewControllerAnimated(true, [] { VZRoutes::hidesTabBar(true, false); });
}
