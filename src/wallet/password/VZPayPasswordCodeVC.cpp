/*
 * Runs the request for a code that the pay password pages share. A tap on the form first asks the
 * service whether an image code is needed; then the request is sent directly, or after the user
 * has typed the image code in a dialog. codeType_ remembers the kind between these steps, and
 * codeSent or codeFailed finishes the round. One repeating timer, made paused in viewDidLoad,
 * serves each countdown: codeSent resumes it, timerAction pauses and resets it, and leaving the
 * page invalidates it, after which it is not made again.
 */
#include "wallet/password/VZPayPasswordCodeVC.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/values/NSTimer+Addition.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/popups/VZImageAuthCodeView.h"
#include "wallet/VZWalletForms.h"
#include "wallet/password/VZCustomPayPasswordView.h"
#include "wallet/password/VZFindPayPasswordView.h"
#include "wallet/password/VZThreeTextFieldAndVerButtonView.h"

using json = nlohmann::json;

namespace {

constexpr char kWrongImageCode[] = "400001";

// The configuration's "content" → "imagecode" → "is_image_code", as "%@" prints it, is "1".
bool needsImageCode(const json& response) {
  using vzanswer::member;
  // Any answer that does not print as "1" takes the path without an image code.
  return lq::convert::describe(member(member(member(response, "content"), "imagecode"), "is_image_code")) == "1";
}

}  // namespace

// The observers are registered under this pointer, so they have to be removed before the object
// goes.
VZPayPasswordCodeVC::~VZPayPasswordCodeVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  if (timer_) timer_->invalidate();
}

void VZPayPasswordCodeVC::createModel() {
  if (!userService()) setUserService(kit::make<VZUserService>());
}

void VZPayPasswordCodeVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  createModel();
  const std::string phone = gdm() ? gdm()->user_moible_phone().value_or("") : "";
  findPayPasswordView_ = kit::make<VZFindPayPasswordView>();
  findPayPasswordView_->initWithFrame({0, 85, vzwallet::screenWidth(), vzwallet::screenHeight() - 85});
  findPayPasswordView_->setDelegate(weakSelf<VZPayPasswordCodeVC>());
  const auto& three = *findPayPasswordView_->threeView();
  // The row holds only the masked number, so its text is for display and cannot serve as the phone
  // number of a request.
  three.phoneView()->contentTextField()->setText(vzwallet::maskedPhone(phone));
  three.phoneView()->contentTextField()->setEnabled(false);
  three.thirdView()->contentTextField()->setSecureTextEntry(true);
  findPayPasswordView_->threeView()->setGetVerificationCodeButtonEnable();
  view()->addSubview(findPayPasswordView_);
  // Runs after the common set-up, so a page can override the defaults made above, such as the
  // third row's hidden input.
  setUpForm(*findPayPasswordView_);
  // Only the code and third rows are observed here; a page that adds a fourth row has to call
  // observeField for it.
  observeField(three.verCodeView()->contentTextField().get());
  observeField(three.thirdView()->contentTextField().get());

  timeNumber_ = kCountdownSeconds;
  std::weak_ptr<VZPayPasswordCodeVC> weak = weakSelf<VZPayPasswordCodeVC>();
  // The timer gets a weak pointer, so a running countdown does not keep the page alive.
  timer_ = kit::Timer::scheduled(1.0, true, [weak](kit::Timer&) {
    if (auto page = weak.lock()) page->timerAction();
  });
  // A scheduled timer would start ticking at once; it waits here until an SMS code has been sent.
  pauseTimer(*timer_);
}

// Passing the field as the notification's sender limits the observer to that field, so typing
// elsewhere does not trigger it.
void VZPayPasswordCodeVC::observeField(const void* field) {
  auto weak = weakSelf<VZPayPasswordCodeVC>();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kit::kTextFieldTextDidChangeNotification,
      [weak](const kit::Notification&) {
        if (auto self = weak.lock()) self->textFieldEditChanged();
      },
      field);
}

void VZPayPasswordCodeVC::viewDidDisappear(bool animated) {
  VZBaseVC::viewDidDisappear(animated);
  // Left by a swipe or by a pop past it: the page is off its stack and never ticks again.
  auto nav = navigationController();
  const bool onStack = nav && std::find(nav->viewControllers().begin(), nav->viewControllers().end(),
                                        self<kit::ViewController>()) != nav->viewControllers().end();
  // A page merely covered by another one is still on the stack, so its countdown goes on.
  if (isMovingFromParentViewController() || !onStack) stopCountdown();
}

void VZPayPasswordCodeVC::stopCountdown() {
  if (timer_) timer_->invalidate();
}

// The text passed in is the masked number and is ignored; the request carries no phone number.
void VZPayPasswordCodeVC::clickGetMessageVerCodeWith(const std::string&) {
  checkAutImageWith(0);
}

void VZPayPasswordCodeVC::clickGetVoiceVerCodeWith(const std::string&) {
  checkAutImageWith(1);
}

void VZPayPasswordCodeVC::checkAutImageWith(int64_t kind) {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  if (!checkBeforeAsking()) return;
  findPayPasswordView_->returnKeyBoard();
  // Set only after the checks, so a refused tap leaves the kind of the previous request in place
  // for a dialog still open.
  codeType_ = kind;
  // The configuration answer keeps the page until it has run.
  auto keep = self<VZPayPasswordCodeVC>();
  userService()->checkAuthImage(
      json::object(),
      [keep](const std::string&, const json& response) {
        if (needsImageCode(response)) {
          keep->showImageAuthCodeView();
        } else {
          keep->getAuthCodeWithCodeStr(std::nullopt);
        }
      },
      [keep](const std::optional<kit::Error>& error, const json& response) {
        keep->showNetWrokError(error, response);
      });
}

void VZPayPasswordCodeVC::showImageAuthCodeView() {
  // Hides an earlier dialog before its pointer is replaced; afterwards nothing here could close
  // it.
  if (imageAuthCodeView_) imageAuthCodeView_->hideImageAuthCodeView();
  imageAuthCodeView_ = kit::make<VZImageAuthCodeView>();
  imageAuthCodeView_->initWithFrame({0, 0, vzwallet::screenWidth(), vzwallet::screenHeight()});
  imageAuthCodeView_->setDelegate(weakSelf<VZPayPasswordCodeVC>());
  imageAuthCodeView_->showImageAuthCodeView();
}

void VZPayPasswordCodeVC::clickAuthCodeViewOkButtonWithCode(const std::string& code) {
  getAuthCodeWithCodeStr(code);
}

// Reached directly when no image code is needed, with nullopt, and from the dialog with the typed
// text. The network is checked again because time may have passed while the dialog was open.
void VZPayPasswordCodeVC::getAuthCodeWithCodeStr(const std::optional<std::string>& imageCode) {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  json parameters = json::object();
  if (imageCode) parameters["image_vcode"] = *imageCode;
  if (codeType_ == 0) {
    parameters["media_type"] = "1";
  } else if (codeType_ == 1) {
    parameters["media_type"] = "2";
  } else {
    return;
  }
  // Copied now because codeType_ may change before the answer comes; the answer is then still
  // handled as the kind that was asked for.
  const bool sms = codeType_ == 0;
  userService()->getFinancePasswordVcodeWith(
      parameters,
      kit::guard(weakSelf<VZPayPasswordCodeVC>(), [this, sms](const std::string&, const json&) { codeSent(sms); }),
      kit::guard(weakSelf<VZPayPasswordCodeVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        codeFailed(error, response);
      }));
}

void VZPayPasswordCodeVC::codeSent(bool sms) {
  if (sms) {
    // One countdown at a time: a code asked for while it runs does not restart it.
    if (timer_ && timer_->isValid() && timeNumber_ == kCountdownSeconds) resumeTimer(*timer_);
    showErrorTip(*this, "动态密码已发送");
    if (imageAuthCodeView_) imageAuthCodeView_->hideImageAuthCodeView();
    // Moves the cursor to the code row, since the keyboard was dismissed before the request.
    findPayPasswordView_->threeView()->verCodeView()->contentTextField()->becomeFirstResponder();
    return;
  }
  // A voice code starts no countdown; the form closes its voice link instead.
  findPayPasswordView_->showVoiceMessageTips();
  if (imageAuthCodeView_) imageAuthCodeView_->hideImageAuthCodeView();
}

void VZPayPasswordCodeVC::codeFailed(const std::optional<kit::Error>& error, const json& response) {
  // Comes before the error is examined, so that the dialog can be used again if it stays open.
  if (imageAuthCodeView_) imageAuthCodeView_->setOkButtonEnable();
  // The error code is a number and is compared as text. A wrong image code keeps the dialog open
  // for another try; other errors close it and go to the general error display.
  if (error && std::to_string(error->code) == kWrongImageCode) {
    if (imageAuthCodeView_) imageAuthCodeView_->showAuthFailTip();
    return;
  }
  if (imageAuthCodeView_) imageAuthCodeView_->hideImageAuthCodeView();
  showNetWrokError(error, response);
}

// Shows the number first and lowers it afterwards. From 120, the first tick shows 120秒, the 120th
// shows 1秒 and leaves 0, and the 121st pauses the timer, restores 120 and enables the button. The
// restored 120 is also what lets codeSent start the next countdown.
void VZPayPasswordCodeVC::timerAction() {
  auto& three = *findPayPasswordView_->threeView();
  if (timeNumber_ < 1) {
    if (timer_) pauseTimer(*timer_);
    timeNumber_ = kCountdownSeconds;
    three.setGetVerificationCodeButtonEnable();
    return;
  }
  three.setShowTimeWith(std::to_string(timeNumber_) + "秒");
  --timeNumber_;
}

void VZPayPasswordCodeVC::goBack() {
  stopCountdown();
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
