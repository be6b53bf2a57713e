/*
 * Carries one code request from the tap to the countdown. getCode checks the page and asks the
 * service whether an image code is needed; the answer leads to getAuthCodeWithCodeStr either
 * directly or through the dialog's OK button. The result ends in codeSent or codeFailed, and a
 * sent SMS resumes the timer that drives timerAction. Page and form are held weakly, so the steps
 * lock them again after each wait. The chosen kind and the open dialog are kept as members because
 * they must outlast the asynchronous calls.
 */
#include "account/VZCodeRequestFlow.h"

#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "account/VZCodeFormView.h"
#include "foundation/values/NSTimer+Addition.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"
#include "service/users/VZUserService.h"
#include "ui/base/VZBaseVC.h"
#include "ui/popups/VZImageAuthCodeView.h"

void VZCodeRequestFlow::initWithPage(const std::shared_ptr<VZBaseVC>& page, const std::shared_ptr<VZCodeFormView>& form,
                                     Config config) {
  page_ = page;
  form_ = form;
  config_ = std::move(config);
  timeNumber_ = kCountdownSeconds;
  // The timer's callback holds the flow weakly, so a repeating timer does not keep the flow alive
  // and the destructor can still run and invalidate it.
  std::weak_ptr<VZCodeRequestFlow> weak = self<VZCodeRequestFlow>();
  timer_ = kit::Timer::scheduled(1, true, [weak](kit::Timer&) {
    if (auto flow = weak.lock()) flow->timerAction();
  });
  // The timer is scheduled running, so it is paused at once; otherwise the form would show a
  // countdown before any code was sent. codeSent resumes it.
  pauseTimer(*timer_);
}

void VZCodeRequestFlow::useGateCode(Config& config, std::string smsTip) {
  config.smsParameters = [](const std::string& phone) { return nlohmann::json{{"mobilephone", phone}}; };
  config.sendSMS = [](VZUserService& service, const nlohmann::json& parameters, VZBaseNetService::Success success,
                      VZBaseNetService::Failure failure) {
    service.sendGateCode(parameters, std::move(success), std::move(failure));
  };
  config.smsTip = std::move(smsTip);
}

std::function<bool()> VZCodeRequestFlow::phoneNumberCheck(VZBaseVC& page, std::weak_ptr<VZCodeFormView> form) {
  // The page is captured by reference, so the returned check must not be called after the page is
  // gone. The form is held weakly, and a missing form or field is checked as empty text.
  return [&page, form = std::move(form)] {
    const auto view = form.lock();
    const auto field = view ? view->phoneField() : nullptr;
    if (!VZStringUtil::checkIsPhoneNumber(field ? field->text() : std::string())) {
      showErrorTip(page, "请输入正常的手机号");
      return false;
    }
    return true;
  };
}

VZCodeRequestFlow::~VZCodeRequestFlow() {
  if (timer_) timer_->invalidate();
}

std::shared_ptr<VZUserService> VZCodeRequestFlow::service() {
  auto page = page_.lock();
  return page ? vzaccount::ensureUserService(*page) : nullptr;
}

void VZCodeRequestFlow::getCode(int64_t kind) {
  auto page = page_.lock();
  if (!page) return;
  if (!page->checkNetWork()) {
    page->showNoNetTip();
    return;
  }
  if (config_.checkBeforeAsking && !config_.checkBeforeAsking()) return;
  // Stored only after the checks pass, so a refused request leaves the earlier kind in place. The
  // dialog's callback brings back just the image code, and the sending step reads the kind from
  // here.
  codeType_ = kind;
  service()->checkAuthImage(nlohmann::json::object(),
                            kit::guard(weakSelf<VZCodeRequestFlow>(),
                                       [this](const std::string&, const nlohmann::json& response) {
                                         if (vzaccount::needsImageCode(response)) {
                                           showImageAuthCodeView();
                                         } else {
                                           getAuthCodeWithCodeStr(std::nullopt);
                                         }
                                       }),
                            kit::guard(weakSelf<VZCodeRequestFlow>(),
                                       [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
                                         if (auto p = page_.lock()) p->showNetWrokError(error, response);
                                       }));
}

void VZCodeRequestFlow::showImageAuthCodeView() {
  auto page = page_.lock();
  if (!page) return;
  imageAuthCodeView_ = kit::make<VZImageAuthCodeView>();
  imageAuthCodeView_->initWithFrame({0, 0, vzscreen::width(), vzscreen::height()});
  imageAuthCodeView_->setDelegate(std::dynamic_pointer_cast<VZImageAuthCodeViewDelegate>(self<VZCodeRequestFlow>()));
  imageAuthCodeView_->showImageAuthCodeView();
}

void VZCodeRequestFlow::clickAuthCodeViewOkButtonWithCode(const std::string& code) {
  getAuthCodeWithCodeStr(code);
}

// Called with no value when the service wants no image code, and with the typed text when the
// dialog confirms. The phone is read now, not when getCode ran, so the number sent is the one in
// the field at this moment. A kind other than 0 or 1 sends nothing.
void VZCodeRequestFlow::getAuthCodeWithCodeStr(const std::optional<std::string>& imageCode) {
  auto form = form_.lock();
  if (!form) return;
  if (config_.checkBeforeSending && !config_.checkBeforeSending()) return;
  const std::string phone = form->phoneField()->text();
  // Builds the success callback for either kind; the flag tells codeSent which follow-up to run.
  auto success = [](std::weak_ptr<VZCodeRequestFlow> weak, bool sms) {
    return kit::guard(weak, [weak, sms](const std::string&, const nlohmann::json&) {
      if (auto flow = weak.lock()) flow->codeSent(sms);
    });
  };
  auto failure = kit::guard(
      weakSelf<VZCodeRequestFlow>(),
      [this](const std::optional<kit::Error>& error, const nlohmann::json& response) { codeFailed(error, response); });
  if (codeType_ == 0) {
    // smsParameters and sendSMS are called without a test, unlike the two optional checks, so a
    // page must set both before it asks for an SMS; calling an empty std::function throws.
    nlohmann::json parameters = config_.smsParameters(phone);
    if (imageCode) parameters["image_vcode"] = *imageCode;
    showLoading(config_.smsLoadingText);
    config_.sendSMS(*service(), parameters, success(weakSelf<VZCodeRequestFlow>(), true), failure);
  } else if (codeType_ == 1) {
    nlohmann::json parameters = {{"telephone", phone}};
    if (imageCode) parameters["image_vcode"] = *imageCode;
    showLoading(config_.voiceLoadingText);
    service()->getVoiceCode(parameters, success(weakSelf<VZCodeRequestFlow>(), false), failure);
  }
}

void VZCodeRequestFlow::showLoading(const std::string& text) {
  // Remembers whether this flow put up a loading view, so that hideLoading leaves alone one that
  // the page showed for itself.
  loadingShown_ = !text.empty();
  auto page = page_.lock();
  if (page && loadingShown_) showLoadingView(*page, text);
}

void VZCodeRequestFlow::hideLoading(VZBaseVC& page) {
  if (loadingShown_) hidLoadingView(page);
  loadingShown_ = false;
}

void VZCodeRequestFlow::codeSent(bool sms) {
  auto page = page_.lock();
  auto form = form_.lock();
  if (!page || !form) return;
  hideLoading(*page);
  if (sms) {
    if (config_.smsHidesLoadingView) hidLoadingView(*page);
    showErrorTip(*page, config_.smsTip);
    // Only an SMS starts the countdown; the voice branch below leaves the timer as it is and shows
    // the tip instead.
    if (timer_) resumeTimer(*timer_);
    if (imageAuthCodeView_) imageAuthCodeView_->hideImageAuthCodeView();
    if (config_.smsFocusesCode) form->codeField()->becomeFirstResponder();
    return;
  }
  if (config_.voiceFocusesCode) form->codeField()->becomeFirstResponder();
  if (imageAuthCodeView_) imageAuthCodeView_->hideImageAuthCodeView();
  form->showVoiceMessageTips();
}

void VZCodeRequestFlow::codeFailed(const std::optional<kit::Error>& error, const nlohmann::json& response) {
  if (auto page = page_.lock()) hideLoading(*page);
  // The OK button is enabled again before the error is examined, because on 400001 the dialog
  // stays open for another try.
  if (imageAuthCodeView_) imageAuthCodeView_->setOkButtonEnable();
  if (error && std::to_string(error->code) == "400001") {
    if (imageAuthCodeView_) imageAuthCodeView_->showAuthFailTip();
    return;
  }
  if (imageAuthCodeView_) imageAuthCodeView_->hideImageAuthCodeView();
  if (auto page = page_.lock()) page->showNetWrokError(error, response);
}

// Runs once a second while the timer is resumed. The first tick shows "120秒" and leaves 119; the
// 120th shows "1秒" and leaves 0. The next tick finds 0 and unlocks the form.
void VZCodeRequestFlow::timerAction() {
  auto form = form_.lock();
  if (!form) return;
  if (timeNumber_ > 0) {
    form->setShowTimeWith(std::to_string(timeNumber_) + "秒");
    form->phoneField()->setEnabled(false);
    --timeNumber_;
    return;
  }
  // Paused, not invalidated, so the next sent SMS can resume the same timer. The count is put back
  // to 120 here, ready for that run.
  if (timer_) pauseTimer(*timer_);
  timeNumber_ = kCountdownSeconds;
  form->phoneField()->setEnabled(true);
  if (VZStringUtil::shareInstance()->isNONil(form->phoneField()->text())) {
    form->setGetVerificationCodeButtonEnable();
  } else {
    form->setGetVerificationCodeButtonUnable();
  }
}

void VZCodeRequestFlow::end() {
  if (timer_) timer_->invalidate();
}
